#!/usr/bin/env bash
# Builds and runs every test suite, then runs them again under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/build.sh build -DBREWPOP_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"

bash scripts/build.sh build-asan -DBREWPOP_SANITIZE=ON -DBREWPOP_WERROR=ON -DBREWPOP_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The save writer and the frame loop are the threaded parts: their suites run under the thread sanitizer.
cmake -S . -B build-tsan -G Ninja -DBREWPOP_TSAN=ON -DBREWPOP_WERROR=ON -DBREWPOP_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-tsan --target core_tests engine_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/bin/core_tests --gtest_brief=1
TSAN_OPTIONS=halt_on_error=1 build-tsan/bin/engine_tests --gtest_brief=1

# A short fuzz run of the save decoder where clang (and its libFuzzer) is at hand.
if command -v clang++ >/dev/null 2>&1; then
  bash tests/fuzz/run.sh 30
else
  echo "clang++ not found: the save decoder fuzz run is skipped"
fi
