#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it from the repository folder (it reads "data/" there).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build/release" -DTW_TESTS=OFF -DTW_BENCH=OFF
cd "$root"
exec "$root/build/release/tarrel-wendlow"
