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
# Each phase heading carries the minutes since the run began, so the CI log shows what took long.
started=$SECONDS
phase() { printf '== %s (at %d:%02d)\n' "$*" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)); }
# Runs every test program of the build folder as one process each, all at once, with the extra
# gtest arguments; a test that leaves state behind for the next fails here.
# TW_SKIP_PROGRAMS: a pattern of program names to leave out of this run.
run_programs() {
  local dir="$1" label="$2"
  shift 2
  local logs pids=() programs=() program name i
  logs="$(mktemp -d)"
  for program in "$dir"/test_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    name="$(basename "$program")"
    # shellcheck disable=SC2053
    [ -n "${TW_SKIP_PROGRAMS:-}" ] && [[ "$name" == $TW_SKIP_PROGRAMS ]] && continue
    (cd "$dir" && LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$program" --gtest_brief=1 "$@" >"$logs/$name.log" 2>&1) &
    pids+=($!)
    programs+=("$name")
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      echo "${programs[$i]}: passed"
    else
      echo "${programs[$i]}: FAILED ($label)"
      cat "$logs/${programs[$i]}.log"
      status=1
    fi
  done
  rm -rf "$logs"
}

for kind in normal sanitize; do
  dir="$root/build/test-$kind"
  # The normal build is run, not debugged here: no debug information (a failure names its file and
  # line all the same), which builds and links it a fifth faster. The sanitizer build keeps line
  # tables of the code under test for its reports (the tests' own frames there name their function
  # only). The benchmarks are not run here, so they are not built.
  # Precompiled headers: the build usually starts from nothing here.
  extra=(-DTW_WERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g0 -DNDEBUG" -DTW_BENCH=OFF -DTW_PCH=ON)
  # Under the sanitizers chapter 1's play-through stands for the others (see below): they are not built.
  # The tests' own code is neither optimised nor instrumented in either build: the sanitizer build
  # links the normal build's objects of it and compiles only the code under test again.
  [ "$kind" = sanitize ] && extra+=(-DTW_SANITIZE=ON "-DTW_TESTS_NOT_BUILT=playthrough_chapter[0-9]+"
                                    "-DTW_TEST_OBJECTS_FROM=$root/build/test-normal")
  phase "$kind build"
  "$root/scripts/build.sh" "$dir" "${extra[@]}"
  if [ "$kind" = normal ]; then
    # One process per test case: each case also passes alone. The programs then run whole below, in
    # an order shuffled anew on every run, which finds what one test leaves behind for another.
    # The chapters' play-throughs make the sample set and start the game in every case: they run as
    # whole programs below, not once per case.
    phase "$kind tests"
    (cd "$dir" && ctest --output-on-failure --timeout 300 -j "$jobs" -E '^Chapter[2-6]PlayThrough\.') || status=1
  else
    # Under the sanitizers the programs run whole in the shuffled order below (the cases alone
    # already ran in the normal build); the layering rule is checked once more.
    (cd "$dir" && ctest --output-on-failure -R '^layering$') || status=1
  fi
  # The fuzz targets are built meanwhile: the sanitizer run ends on its longest program alone, which
  # leaves the other core to the build.
  if [ "$kind" = sanitize ]; then
    fuzz_log="$(mktemp)"
    "$root/scripts/run-fuzz.sh" --build >"$fuzz_log" 2>&1 &
    fuzz_build=$!
  fi
  # Every program whole, in a shuffled order. TW_SHUFFLE_SEED repeats a failed order.
  seed="${TW_SHUFFLE_SEED:-$(( RANDOM % 99999 + 1 ))}"
  phase "$kind test programs whole, shuffled (TW_SHUFFLE_SEED=$seed)"
  # Under the sanitizers chapter 1's play-through stands for the others: they drive the same game
  # runner and kit, and each takes minutes there.
  skip=""
  [ "$kind" = sanitize ] && skip='test_playthrough_chapter*'
  TW_SKIP_PROGRAMS="$skip" run_programs "$dir" "seed $seed" --gtest_shuffle --gtest_random_seed="$seed"
done
# The fuzz targets of every reader of outside bytes, 12 s each under the sanitizers, two at a time.
phase "fuzz"
if ! wait "$fuzz_build"; then
  echo "the fuzz build FAILED:"
  cat "$fuzz_log"
  status=1
fi
rm -f "$fuzz_log"
"$root/scripts/run-fuzz.sh" || status=1
phase "done"
exit $status
