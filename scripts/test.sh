#!/usr/bin/env bash
# Builds and runs every test suite, then again under the sanitizers, and ends with one table:
# each stage, its test count, how many passed, and its time; the last line sums them up as
# "N passed, N failed". A stage's output goes to test-logs/<stage>.log and is shown only when
# the stage fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${BREWPOP_JOBS:-$(nproc)}  # test processes at once
logs=$PWD/test-logs
rm -rf "$logs"
mkdir -p "$logs"
asan_env=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp)

# Helpers a stage is made of; each adds "tests passed" to the stage's count.
count() { echo "$1 $2" >>"$counts"; }

# ctests DIR [ctest args...]: the build tree's ctest suite.
ctests() {
  local dir=$1 out rc=0
  shift
  out=$(mktemp)
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" >"$out" 2>&1 || rc=$?
  cat "$out"
  if [[ $(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$out" | tail -n 1) =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    count "${BASH_REMATCH[2]}" $((BASH_REMATCH[2] - BASH_REMATCH[1]))
  else
    count 0 0
  fi
  rm -f "$out"
  return $rc
}

# shuffled DIR REPEATS SUITES [NAME=VALUE...]: each suite in one process, in a shuffled order and
# repeated, so a test that leans on another's leftovers, or leaves some behind, fails here.
# SUITES "all" takes every DIR/bin/*_tests; a test counts once per repeat.
shuffled() {
  local dir=$1 repeats=$2 suites=$3
  shift 3
  if [ "$suites" = all ]; then
    suites=$(find "$dir/bin" -maxdepth 1 -name '*_tests' -type f -executable -printf '%f\n' | sort)
  fi
  for s in $suites; do printf '%s\0' "$dir/bin/$s"; done |
    xargs -0 -P "$jobs" -I{} env "$@" COUNTS="$counts" REPEATS="$repeats" sh -c '
      log="$1.shuffled.log"
      n=$("$1" --gtest_list_tests | grep -c "^  ")
      rc=0
      "$1" --gtest_shuffle --gtest_repeat="$REPEATS" --gtest_brief=1 >"$log" 2>&1 || rc=$?
      passed=$(grep -o "^\[  PASSED  \] [0-9]*" "$log" | awk "{ s += \$NF } END { print s + 0 }")
      echo "$((n * REPEATS)) $passed" >>"$COUNTS"
      [ "$rc" -eq 0 ] || { cat "$log"; exit 1; }' _ {}
}

# one COMMAND...: a command that is a single test of its own.
one() {
  if "$@"; then count 1 1; else
    count 1 0
    return 1
  fi
}

# The stages' own steps.
release() {
  bash scripts/build.sh build -DBREWPOP_WERROR=ON
  ctests build
}
sanitizers() {
  bash scripts/build.sh build-asan -DBREWPOP_SANITIZE=ON -DBREWPOP_WERROR=ON -DBREWPOP_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  export "${asan_env[@]}"
  ctests build-asan
}
# The save writer and the frame loop are the threaded parts: their suites run under the thread sanitizer.
thread_sanitizer() {
  cmake -S . -B build-tsan -G Ninja -DBREWPOP_TSAN=ON -DBREWPOP_WERROR=ON -DBREWPOP_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  cmake --build build-tsan --target core_tests engine_tests
  shuffled build-tsan 3 "core_tests engine_tests" TSAN_OPTIONS=halt_on_error=1
}
shuffled_and_repeated() {
  local rc=0
  shuffled build 3 all || rc=1
  shuffled build-asan 3 all "${asan_env[@]}" || rc=1
  return $rc
}
# Every fuzz target built, and each run a few seconds (kept crash inputs first), where clang and
# its libFuzzer are at hand: a target that fails to build fails the run. Its closing lines give
# each target's result.
fuzz_targets() {
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "clang++ not found: the fuzz targets are neither built nor run"
    return 0
  fi
  local out rc=0
  out=$(mktemp)
  bash tests/fuzz/run.sh 3 "$jobs" >"$out" 2>&1 || rc=$?
  cat "$out"
  count "$(sed -n '/^target  *runs  *result$/,$p' "$out" | tail -n +2 | wc -l)" \
    "$(sed -n '/^target  *runs  *result$/,$p' "$out" | tail -n +2 | grep -c ' ok$' || true)"
  rm -f "$out"
  return $rc
}

# stage NAME COMMAND...: runs the command with its output in the stage's log and adds a row.
rows=()
failed=0
all_passed=0
all_failed=0
stage() {
  local name=$1 slug start rc=0 tests=0 passed=0 t p
  shift
  slug=$(echo "$name" | tr 'A-Z ' 'a-z-')
  counts="$logs/$slug.counts"
  : >"$counts"
  start=$SECONDS
  printf '%s ...\n' "$name"
  # A subshell of its own, where a failing step ends the stage (set -e holds there).
  set +e
  (
    set -e
    "$@"
  ) >"$logs/$slug.log" 2>&1
  rc=$?
  set -e
  while read -r t p; do
    tests=$((tests + t))
    passed=$((passed + p))
  done <"$counts"
  rm -f "$counts"
  all_passed=$((all_passed + passed))
  all_failed=$((all_failed + tests - passed))
  # A stage that fails before any test fails (a build, a missing tool) counts as one failure.
  if [ "$rc" -ne 0 ] && [ "$passed" -eq "$tests" ]; then all_failed=$((all_failed + 1)); fi
  local time=$((SECONDS - start)) result=ok
  if [ "$rc" -ne 0 ]; then
    result=FAILED
    failed=1
    echo "---- $name failed; the last lines of test-logs/$slug.log:"
    tail -n 150 "$logs/$slug.log"
    echo "----"
  fi
  rows+=("$(printf '%-24s %7s %7s %5dm%02ds  %s' "$name" "$tests" "$passed" $((time / 60)) $((time % 60)) "$result")")
}

# The stages, in order; a new one is a line here.
stage "Release" release
stage "Package" one bash scripts/check-package.sh build
stage "Sanitizers" sanitizers
stage "Thread sanitizer" thread_sanitizer
stage "Shuffled and repeated" shuffled_and_repeated
stage "Fuzz targets" fuzz_targets

echo
printf '%-24s %7s %7s %9s  %s\n' stage tests passed time result
for r in "${rows[@]}"; do echo "$r"; done
printf 'total %dm%02ds; logs in test-logs/\n' $((SECONDS / 60)) $((SECONDS % 60))
echo "$all_passed passed, $all_failed failed"
exit $failed
