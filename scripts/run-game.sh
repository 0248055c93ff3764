#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it. The game reads "data/" in its working folder:
# when the repository folder holds a data/ (the original data, placed there by the user), the game runs
# there; otherwise it runs on the generated sample data set that the build makes into its folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$build" -DTW_TESTS=OFF -DTW_BENCH=OFF

if [ -d "$root/data" ]; then
    cd "$root"
    exec "$build/tarrel-wendlow"
fi

# The build makes the sample set (its sample_data target) and makes it again when its generator or a
# manifest changes.
cd "$build/sample-data"
exec "$build/tarrel-wendlow"
