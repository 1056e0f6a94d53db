#!/usr/bin/env bash
# Fuzzes the content reader and the remote configuration cutter with libFuzzer under the
# address and undefined-behaviour sanitizers, one after the other.
# usage: tests/fuzz/run_readers.sh [SECONDS each] (default 60)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
out=build-fuzz-readers
cmake -S . -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREWPOP_FUZZ=ON \
  -DBREWPOP_TESTS=OFF -DBREWPOP_BENCH=OFF >/dev/null
cmake --build "$out" --target content_reader_fuzz remote_config_fuzz
limits=(-rss_limit_mb=1024 -malloc_limit_mb=512 -timeout=10)
mkdir -p "$out/corpus/content" "$out/corpus/remote"
# Seeds: each test level file behind the byte that picks its place.
i=0
for f in tests/data/levels/database.json tests/data/levels/a.json tests/data/levels/b.json tests/data/levels/c.json; do
  { printf "\\x$(printf %02x $i)"; cat "$f"; } >"$out/corpus/content/seed$i"
  i=$((i + 1))
done
printf '%s' '{"lives": {"maxCount": 5, "resetTime": 1200, "currency": "Coins", "price": 10}, "ads": {"minLevel": 3, "useBanner": true}, "powerUps": {"array": [{"type": "x", "price": 5}]}, "currencies": {"defaultCount": [{"type": "Coins", "amount": 10}]}, "other": {"s": "}{\\"}}' \
  >"$out/corpus/remote/seed0"
BREWPOP_FUZZ_LEVELS=tests/data/levels "$out/bin/content_reader_fuzz" -max_total_time="$seconds" "${limits[@]}" \
  -max_len=300000 "$out/corpus/content"
"$out/bin/remote_config_fuzz" -max_total_time="$seconds" "${limits[@]}" -max_len=65536 "$out/corpus/remote"
