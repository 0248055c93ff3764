#!/usr/bin/env bash
# Keeps the library graph one way (platform <- engine <- game <- app): fails when a file of the engine
# library, a source it compiles or a header under engine/ other than app's own, includes a game/
# header or one of app's headers.
# Usage: check-layering.sh ROOT ENGINE_SOURCE... -- APP_HEADER...
set -euo pipefail
root="$1"
shift
sources=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  sources+=("$1")
  shift
done
[ $# -gt 0 ] && shift
app_headers=("$@")
if [ "${#sources[@]}" -eq 0 ]; then
  echo "layering: no engine sources given" >&2
  exit 2
fi

files=("${sources[@]}")
while IFS= read -r header; do
  relative="${header#"$root"/}"
  skip=0
  for app in "${app_headers[@]}"; do
    [ "$relative" = "$app" ] && skip=1
  done
  [ "$skip" -eq 0 ] && files+=("$header")
done < <(find "$root/engine" -name '*.h' | sort)

forbidden='game/'
for app in "${app_headers[@]}"; do
  forbidden="$forbidden|${app//./\\.}"
done
pattern="(#[[:space:]]*include|__has_include)[[:space:]]*\(?[[:space:]]*[<\"]($forbidden)"

status=0
found="$(grep -nE "$pattern" "${files[@]}")" || status=$?
if [ "$status" -eq 0 ]; then
  echo "layering: files of the engine library include game or app headers:"
  echo "${found//"$root"\//}"
  exit 1
elif [ "$status" -ne 1 ]; then
  echo "layering: could not read the engine's files" >&2
  exit 2
fi
echo "layering: ${#files[@]} engine files include nothing from game/ or app"
