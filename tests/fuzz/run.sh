#!/usr/bin/env bash
# Fuzzes the save decoder with libFuzzer under the address and undefined-behaviour sanitizers.
# usage: tests/fuzz/run.sh [SECONDS] (default 60)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
out=build-fuzz
mkdir -p "$out/corpus"
flags=(-std=c++20 -O1 -g -I. -fsanitize=address,undefined -fno-sanitize-recover=undefined)
clang++ "${flags[@]}" tests/fuzz/make_seeds.cpp core/save/SaveFormat.cpp -o "$out/make_seeds"
"$out/make_seeds" "$out/corpus"
clang++ "${flags[@]}" -fsanitize=fuzzer tests/fuzz/save_decoder_fuzz.cpp core/save/SaveFormat.cpp -o "$out/save_decoder_fuzz"
"$out/save_decoder_fuzz" -max_total_time="$seconds" -rss_limit_mb=1024 -malloc_limit_mb=256 -max_len=65536 "$out/corpus"
