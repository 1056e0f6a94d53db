#!/usr/bin/env bash
# Builds and runs every test suite, then runs them again under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# Every suite again in one process each, in a shuffled order and repeated: a test that leans on
# another's leftovers, or leaves some behind, fails here. The log is shown only on failure.
# shuffled DIR REPEATS SUITES [NAME=VALUE...]: SUITES "all" takes every DIR/bin/*_tests.
shuffled() {
  local dir=$1 repeats=$2 suites=$3
  shift 3
  if [ "$suites" = all ]; then
    suites=$(find "$dir/bin" -maxdepth 1 -name '*_tests' -type f -executable -printf '%f\n')
  fi
  for s in $suites; do printf '%s\0' "$dir/bin/$s"; done |
    xargs -0 -P "$jobs" -I{} env "$@" sh -c \
      '"$1" --gtest_shuffle --gtest_repeat='"$repeats"' --gtest_brief=1 >"$1.shuffled.log" 2>&1 || { cat "$1.shuffled.log"; exit 1; }' _ {}
}

bash scripts/build.sh build -DBREWPOP_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"
shuffled build 3 all
bash scripts/check-package.sh build

bash scripts/build.sh build-asan -DBREWPOP_SANITIZE=ON -DBREWPOP_WERROR=ON -DBREWPOP_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
shuffled build-asan 3 all ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp

# The save writer and the frame loop are the threaded parts: their suites run under the thread sanitizer.
cmake -S . -B build-tsan -G Ninja -DBREWPOP_TSAN=ON -DBREWPOP_WERROR=ON -DBREWPOP_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-tsan --target core_tests engine_tests
shuffled build-tsan 3 "core_tests engine_tests" TSAN_OPTIONS=halt_on_error=1

# Every fuzz target built, and each run a few seconds (kept crash inputs first), where clang and
# its libFuzzer are at hand: a target that fails to build fails the run.
if command -v clang++ >/dev/null 2>&1; then
  bash tests/fuzz/run.sh 3 "$jobs"
else
  echo "clang++ not found: the fuzz targets are neither built nor run"
fi
