#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it. The game reads "data/" in its working folder:
# when the repository folder holds a data/ (the original data, placed there by the user), the game runs
# there; otherwise it runs on the generated sample data set, made once into the build folder and made
# again only when its generator or its manifests change.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$build" -DTW_TESTS=OFF -DTW_BENCH=OFF

if [ -d "$root/data" ]; then
    cd "$root"
    exec "$build/tarrel-wendlow"
fi

sample="$build/sample-data"
stamp="$(cat "$build/makesampledata" "$root"/tools/sampledata/*.txt | sha256sum | cut -d' ' -f1)"
if [ ! -d "$sample/data" ] || [ "$(cat "$sample/stamp" 2>/dev/null)" != "$stamp" ]; then
    echo "Making the sample data set into $sample ..."
    rm -rf "$sample"
    mkdir -p "$sample"
    "$build/makesampledata" "$root/tools/sampledata" "$sample"
    echo "$stamp" > "$sample/stamp"
fi
cd "$sample"
exec "$build/tarrel-wendlow"
