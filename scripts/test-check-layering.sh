#!/usr/bin/env bash
# The layering check on small trees of its own: a tree that follows the graph passes, and each way of
# reaching up the graph, alone in an otherwise clean tree, fails and is named.
set -euo pipefail
check="$(cd "$(dirname "$0")" && pwd)/check-layering.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0

# put TREE FILE [LINE...]: the file with the lines.
put() {
  local tree="$1" file="$2"
  shift 2
  mkdir -p "$(dirname "$tree/$file")"
  printf '%s\n' "$@" >"$tree/$file"
}

# A tree that follows the graph, made once; clean_tree TREE puts a copy of it at TREE.
clean="$scratch/clean"
put "$clean" platform/win.h '#pragma once'
put "$clean" engine/core/clock.h '#pragma once' '#include "platform/win.h"' '#include <vector>'
put "$clean" engine/core/clock.cpp '#include "clock.h"' '#include "engine/core/clock.h"'
put "$clean" game/play/level.h '#include "engine/core/clock.h"'
put "$clean" program/app.cpp '#include "game/play/level.h"' '#include "../platform/win.h"'
put "$clean" tools/lib/writer.h '#include "game/play/level.h"'
put "$clean" tests/support/fixture.h '#include "program/app.h"' '#include "tools/lib/writer.h"'
put "$clean" tests/play/level_test.cpp '#include "support/fixture.h"' '#include <gtest/gtest.h>'
put "$clean" bench/run.cpp '#include "program/app.h"'
put "$clean" fuzz/seeds.cpp '#include "support/fixture.h"'

clean_tree() {
  rm -rf "$1"
  cp -r "$clean" "$1"
}

# expect NAME WANTED-EXIT TREE [TEXT]: the check's exit code, and the text in its report.
expect() {
  local name="$1" wanted="$2" tree="$3" text="${4:-}" out code=0
  out="$(bash "$check" "$tree" 2>&1)" || code=$?
  if [ "$code" -ne "$wanted" ] || { [ -n "$text" ] && [[ "$out" != *"$text"* ]]; }; then
    echo "FAILED $name: exit $code (wanted $wanted${text:+, naming \"$text\"}):"
    echo "$out"
    status=1
  else
    echo "ok $name"
  fi
}

tree="$scratch/tree"
clean_tree "$tree"
expect "a tree that follows the graph" 0 "$tree"

# name|file|line: each alone in the clean tree.
while IFS='|' read -r name file line; do
  [ -n "$name" ] || continue
  clean_tree "$tree"
  put "$tree" "$file" "$line"
  expect "$name" 1 "$tree" "$file:"
done <<'CASES'
engine includes game|engine/gui/menu.cpp|#include "game/play/level.h"
engine reaches the program by a relative path|engine/gui/menu.cpp|#include "../../program/app.cpp"
game includes the program in angle brackets|game/play/scene.cpp|#include <program/app.h>
an include with spaces after the hash|game/play/scene.cpp|  #  include "program/app.h"
platform asks for an engine header|platform/win.cpp|#if __has_include("engine/core/clock.h")
game includes a test header by its short path|game/play/scene.cpp|#include "support/fixture.h"
the fixture writers include a test header|tools/lib/pak.cpp|#include "tests/support/fixture.h"
the program includes a benchmark|program/app.h|#include "bench/run.cpp"
a folder outside the graph|extras/thing.cpp|#include "engine/core/clock.h"
a file outside every folder|loose.cpp|#include "engine/core/clock.h"
CASES

# In a git work tree the check reads the files git knows and those it would add.
if command -v git >/dev/null; then
  clean_tree "$tree"
  git -C "$tree" init -q
  put "$tree" engine/gui/menu.cpp '#include "game/play/level.h"'
  expect "a file git does not know yet" 1 "$tree" "engine/gui/menu.cpp:1:"
  printf 'engine/gui/\n' >"$tree/.gitignore"
  expect "a file git ignores" 0 "$tree"
fi
exit $status
