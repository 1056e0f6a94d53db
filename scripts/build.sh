#!/usr/bin/env bash
# Configures and builds one build tree (Release unless told otherwise): scripts/build.sh [DIR] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
bash scripts/setup.sh
type=(-DCMAKE_BUILD_TYPE=Release)
for a in "$@"; do
  case $a in -DCMAKE_BUILD_TYPE=*) type=() ;; esac
done
cmake -S . -B "$dir" -G Ninja "${type[@]}" "$@" >/dev/null
cmake --build "$dir"
