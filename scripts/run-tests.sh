#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: a normal build and a sanitizer build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home"
jobs="$(nproc)"
status=0
for kind in normal sanitize; do
  dir="$root/build/test-$kind"
  extra=()
  [ "$kind" = sanitize ] && extra=(-DTW_SANITIZE=ON -DTW_BENCH=OFF)
  echo "== $kind build"
  "$root/scripts/build.sh" "$dir" "${extra[@]}"
  echo "== $kind tests"
  (cd "$dir" && ctest --output-on-failure --timeout 300 -j "$jobs") || status=1
done
# The file readers' fuzz targets, about a minute each under the sanitizers.
"$root/scripts/run-fuzz.sh" || status=1
exit $status
