#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: a normal build and a sanitizer build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
# The fuzz targets' compiler is installed now too: an install while the tests run slows them by half.
"$root/scripts/run-fuzz.sh" --install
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

# The flags of each build. The normal build is run, not debugged here: no debug information (a
# failure names its file and line all the same), which builds and links it a fifth faster. The
# sanitizer build keeps line tables of the code under test for its reports (the tests' own frames
# there name their function only). The benchmarks are not run here, so they are not built.
# Precompiled headers: the build usually starts from nothing here.
# Under the sanitizers chapter 1's play-through stands for the others: they drive the same game
# runner and kit, and each takes minutes there, so they are not built. The tests' own code is
# neither optimised nor instrumented in either build: the sanitizer build links the normal build's
# objects of it and compiles only the code under test again.
build_flags() {
  flags=(-DTW_WERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g0 -DNDEBUG" -DTW_BENCH=OFF -DTW_PCH=ON)
  [ "$1" = sanitize ] && flags+=(-DTW_SANITIZE=ON "-DTW_TESTS_NOT_BUILT=playthrough_chapter[0-9]+"
                                 "-DTW_TEST_OBJECTS_FROM=$root/build/test-normal")
  return 0
}

# Every program of one build whole, in a shuffled order. TW_SHUFFLE_SEED repeats a failed order.
run_whole() {
  local kind="$1" dir="$root/build/test-$1" seed skip=""
  seed="${TW_SHUFFLE_SEED:-$(( RANDOM % 99999 + 1 ))}"
  phase "$kind test programs whole, shuffled (TW_SHUFFLE_SEED=$seed)"
  [ "$kind" = sanitize ] && skip='test_playthrough_chapter*'
  TW_SKIP_PROGRAMS="$skip" run_programs "$dir" "seed $seed" --gtest_shuffle --gtest_random_seed="$seed"
}

build_flags normal
phase "normal build"
"$root/scripts/build.sh" "$root/build/test-normal" "${flags[@]}"

# The sanitizer build and then the fuzz build run behind the normal tests at the lowest priority:
# they take what the tests leave of the two cores (the tests wait on their game's frames and on
# files much of the time) without slowing them. They run as a process group of their own, so that a
# run that stops early stops them too, but in this session: a session of their own would be
# scheduled as a peer of the tests' whatever its priority, and halve their share.
build_flags sanitize
background="$(mktemp -d)"
set -m
bash -c 'nice -n 19 "$1/scripts/build.sh" "$1/build/test-sanitize" "${@:3}" >"$2/sanitize.log" 2>&1
         echo $? >"$2/rc" && mv "$2/rc" "$2/sanitize.rc"
         nice -n 19 "$1/scripts/run-fuzz.sh" --build >"$2/fuzz.log" 2>&1' \
  builds "$root" "$background" "${flags[@]}" &
builds=$!
set +m
trap 'kill -- -"$builds" 2>/dev/null || true; rm -rf "$home" "$background"' EXIT

# One process per test case: each case also passes alone. The programs then run whole, in an order
# shuffled anew on every run, which finds what one test leaves behind for another. The chapters'
# play-throughs make the game start in every case: they run as whole programs, not once per case.
phase "normal tests"
(cd "$root/build/test-normal" && ctest --output-on-failure --timeout 300 -j "$jobs" -E '^Chapter[2-6]PlayThrough\.') || status=1
run_whole normal

phase "sanitize build"
while [ ! -f "$background/sanitize.rc" ]; do sleep 2; done
cat "$background/sanitize.log"
if [ "$(cat "$background/sanitize.rc")" != 0 ]; then
  echo "the sanitizer build FAILED"
  exit 1
fi
# Under the sanitizers the programs run whole in a shuffled order (the cases alone already ran in
# the normal build); the layering rule is checked once more.
(cd "$root/build/test-sanitize" && ctest --output-on-failure -R '^layering$') || status=1
run_whole sanitize

# The fuzz targets of every reader of outside bytes, 12 s each under the sanitizers, two at a time.
phase "fuzz"
if ! wait "$builds"; then
  echo "the fuzz build FAILED:"
  status=1
fi
cat "$background/fuzz.log"
"$root/scripts/run-fuzz.sh" || status=1
phase "done"
exit $status
