#!/usr/bin/env bash
# Builds the fuzz targets of the file readers (archives, unit text with its scrambles, key=value files)
# with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for a bounded
# time on a copy of its seeds from tests/fuzz-corpus/. Fails when any input crashes, hangs (10 s),
# leaks or reads out of bounds; the input that did it is kept in build/fuzz/artifacts/<target>/.
# Usage: run-fuzz.sh [seconds per target, default 60]. Installs what it needs; safe to run again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
targets=(fuzz_pak fuzz_unit_text fuzz_ini)
. "$root/scripts/packages.sh"

packages=(build-essential cmake ninja-build clang-14 libclang-rt-14-dev)
ensure_packages "${packages[@]}"

build="$root/build/fuzz"
echo "== fuzz build"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
jobs="$(nproc)"
[ "$jobs" -gt 3 ] && jobs=3
cmake --build "$build" -j "$jobs" >/dev/null

# The targets write their files into a scratch folder of their own; the seeds are copied so the corpus
# the fuzzer grows stays in the build tree.
rm -rf "$build/tmp" "$build/corpus" "$build/artifacts"
mkdir -p "$build/tmp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== fuzzing ${targets[*]} for ${seconds} s each"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  cp "$root/tests/fuzz-corpus/$t/"* "$build/corpus/$t/"
  # The outer limit only catches a run that libFuzzer itself fails to stop.
  TMPDIR="$build/tmp" timeout --kill-after=10 $((seconds + 120)) \
    "$build/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" >"$build/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  rc=0
  wait "${pids[$i]}" || rc=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log" | tail -n 1)"
  if [ "$rc" -eq 0 ] && [ -n "$runs" ] && [ "$runs" -gt 0 ]; then
    echo "== fuzz: $t clean after ${runs} inputs"
  else
    status=1
    echo "== fuzz: $t FAILED (exit $rc); its log ends:"
    tail -n 60 "$build/$t.log"
    echo "kept inputs:"
    ls -l "$build/artifacts/$t/" || true
  fi
done
rm -rf "$build/tmp"
exit $status
