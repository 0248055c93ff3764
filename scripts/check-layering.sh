#!/usr/bin/env bash
# Keeps the library graph one way, platform <- engine <- game <- program: a library's folder includes
# only its own headers and those of the libraries below it. tools/, tests/, bench/ and fuzz/ sit beside
# the graph and may include every library; of each other only what their targets link (tests and fuzz
# use the fixture writers in tools/, fuzz the tests' sound fixtures, bench the tests' picture reader). Every C++ file of the tree is
# read, whatever builds it; an include is placed by the file it names, looked up the way the compiler
# would (beside the file, from the root, from tests/), so "../" and short paths count too.
# Usage: check-layering.sh ROOT
set -euo pipefail
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: check-layering.sh ROOT" >&2
  exit 2
fi
root="$(cd "$1" && pwd)"

# What each top-level folder may include.
allowed='
platform: platform
engine:   platform engine
game:     platform engine game
program:  platform engine game program
tools:    platform engine game program tools
tests:    platform engine game program tools tests
bench:    platform engine game program tools tests bench
fuzz:     platform engine game program tools tests fuzz
'

# The tree's C++ files as paths below the root: those git knows or would add, else every file outside
# the build folders.
sources="$(mktemp)"
trap 'rm -f "$sources"' EXIT
if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  git -C "$root" ls-files --cached --others --exclude-standard
else
  (cd "$root" && find . \( -path './build' -o -path './build-*' -o -name '.*' ! -name . \) -prune -o -type f -print |
     sed 's|^\./||')
fi | grep -E '\.(h|hh|hpp|inl|c|cc|cpp|cxx)$' | while IFS= read -r file; do
  [ -f "$root/$file" ] && printf '%s\n' "$file"
done | sort -u >"$sources"
if [ ! -s "$sources" ]; then
  echo "layering: no C++ files under $root" >&2
  exit 2
fi

# The include lines, as file:line:text.
includes="$(cd "$root" && tr '\n' '\0' <"$sources" |
  xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]|__has_include[[:space:]]*\([[:space:]]*[<"]' || true)"

report="$(printf '%s\n' "$includes" | awk -v rules="$allowed" -v list="$sources" '
function normal(path,    parts, n, i, out, k) {
  n = split(path, parts, "/")
  k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == "..") { if (k > 0) k--; else return ""; continue }
    out[++k] = parts[i]
  }
  path = ""
  for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
  return path
}
function top(path) { return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : "" }
BEGIN {
  n = split(rules, lines, "\n")
  for (i = 1; i <= n; i++) {
    if (lines[i] !~ /:/) continue
    folder = lines[i]; sub(/:.*/, "", folder)
    may = lines[i]; sub(/^[^:]*:[[:space:]]*/, "", may)
    known[folder] = 1
    mayText[folder] = may
    m = split(may, names, " ")
    for (j = 1; j <= m; j++) ok[folder, names[j]] = 1
  }
  while ((getline file < list) > 0) {
    exists[file] = 1
    folder = top(file)
    if (folder == "") {
      printf "%s: lies outside every folder of the library graph\n", file
      bad++
    } else if (!(folder in known)) {
      printf "%s: folder %s/ has no place in the library graph (add it to scripts/check-layering.sh)\n", file, folder
      bad++
    }
  }
  files = 0
  for (file in exists) files++
}
{
  if (!match($0, /^[^:]*:[0-9]+:/)) next
  where = substr($0, 1, RLENGTH - 1)
  text = substr($0, RLENGTH + 1)
  file = where; sub(/:[0-9]+$/, "", file)
  folder = top(file)
  if (!(folder in known)) next
  if (!match(text, /[<"][^<>"]+[>"]/)) next
  quoted = substr(text, RSTART, 1) == "\""
  name = substr(text, RSTART + 1, RLENGTH - 2)
  target = ""
  dir = file; sub(/\/[^\/]*$/, "", dir)
  if (quoted && (normal(dir "/" name) in exists)) target = normal(dir "/" name)
  else if (normal(name) in exists) target = normal(name)
  else if (normal("tests/" name) in exists) target = normal("tests/" name)
  else if (top(normal(name)) in known) target = normal(name)
  if (target == "") next  # a system or third-party header
  to = top(target)
  if (!((folder, to) in ok)) {
    printf "%s: includes %s, of %s/ (%s/ may include %s)\n", where, target, to, folder, mayText[folder]
    bad++
  }
}
END {
  if (bad) exit 1
  printf "layering: the includes of %d files follow platform <- engine <- game <- program\n", files
}
')" || {
  echo "layering: includes against the library graph:"
  printf '%s\n' "$report"
  exit 1
}
printf '%s\n' "$report"
