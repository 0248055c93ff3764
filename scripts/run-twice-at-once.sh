#!/usr/bin/env bash
# Two copies of one test program at once, with the same arguments in the same folder: both must pass,
# and both must take their scratch folders away when done. Each process works in a folder of its own
# under the test home, so neither empties the other's.
# Usage: run-twice-at-once.sh PROGRAM [ARGUMENT...]
set -uo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: run-twice-at-once.sh PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The base of the copies' test homes: left empty by two passing runs.
export TW_TEST_HOME="$scratch/homes"
mkdir -p "$TW_TEST_HOME"

"$@" >"$scratch/first.log" 2>&1 &
first=$!
"$@" >"$scratch/second.log" 2>&1 &
second=$!
status=0
for copy in first second; do
  pid="${!copy}"
  if wait "$pid"; then
    echo "$copy copy: passed"
  else
    echo "$copy copy: FAILED"
    cat "$scratch/$copy.log"
    status=1
  fi
done
left="$(ls -A "$TW_TEST_HOME")"
if [ "$status" -eq 0 ] && [ -n "$left" ]; then
  echo "the copies left their test homes behind: $left"
  status=1
fi
exit $status
