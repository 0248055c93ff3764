#!/usr/bin/env bash
# Builds the fuzz targets of every reader of outside bytes (archives, unit text with its scrambles,
# key=value files, player profiles, the settings table, WAV and OGG sounds, routes, emitter shapes
# and segments) with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# each for a bounded time on a copy of its seeds from tests/fuzz-corpus/. Fails when any input
# crashes, hangs (10 s), leaks or reads out of bounds; the input that did it is kept in
# build/fuzz/artifacts/<target>/.
# Usage: run-fuzz.sh [seconds per target, default 12] [targets at once, default 2]
#        run-fuzz.sh --build   (installs and builds only, to overlap the build with other work)
#        run-fuzz.sh --install (installs only)
# Nine targets, two at a time, 12 s each: about a minute of fuzzing after the build.
# Installs what it needs; safe to run again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_only=0
install_only=0
case "${1:-}" in
  --build) build_only=1; shift ;;
  --install) install_only=1; shift ;;
esac
seconds="${1:-12}"
parallel="${2:-2}"
targets=(fuzz_pak fuzz_unit_text fuzz_ini fuzz_profile fuzz_settings fuzz_wave fuzz_ogg fuzz_route fuzz_emitter)
. "$root/scripts/packages.sh"

packages=(build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev libsdl2-dev libsdl2-image-dev
          libsdl2-ttf-dev libvorbis-dev libogg-dev)
ensure_packages "${packages[@]}"
[ "$install_only" = 1 ] && exit 0

build="$root/build/fuzz"
echo "== fuzz build"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DTW_WERROR=ON -DTW_PCH=ON >/dev/null
jobs="$(nproc)"
[ "$jobs" -gt 3 ] && jobs=3
cmake --build "$build" -j "$jobs" >/dev/null
[ "$build_only" = 1 ] && exit 0

rm -rf "$build/corpus" "$build/artifacts"
# A smaller quarantine than the default 256 MB keeps freed memory warm, which doubles the inputs per
# second; a use after free within the last 16 MB of frees is still caught.
export ASAN_OPTIONS=quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

run_target() {
  local t="$1" rc=0
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  cp "$root/tests/fuzz-corpus/$t/"* "$build/corpus/$t/"
  # The outer limit only catches a run that libFuzzer itself fails to stop.
  timeout --kill-after=10 $((seconds + 120)) \
    "$build/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" >"$build/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$build/$t.rc"
}

echo "== fuzzing ${#targets[@]} targets for ${seconds} s each, ${parallel} at a time (the build took $((SECONDS / 60)):$(printf %02d $((SECONDS % 60))))"
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$t" &
  running=$((running + 1))
done
wait

status=0
for t in "${targets[@]}"; do
  rc="$(cat "$build/$t.rc" 2>/dev/null || echo missing)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log" | tail -n 1)"
  speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/$t.log" | tail -n 1)"
  if [ "$rc" = 0 ] && [ -n "$runs" ] && [ "$runs" -gt 0 ]; then
    echo "== fuzz: $t clean after ${runs} inputs (${speed}/s)"
  else
    status=1
    echo "== fuzz: $t FAILED (exit $rc); its log ends:"
    tail -n 60 "$build/$t.log"
    echo "kept inputs:"
    ls -l "$build/artifacts/$t/" || true
  fi
done
exit $status
