#!/usr/bin/env bash
# Builds and runs every test suite, then runs them again under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/build.sh build -DBREWPOP_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"

bash scripts/build.sh build-asan -DBREWPOP_SANITIZE=ON -DBREWPOP_WERROR=ON -DBREWPOP_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
