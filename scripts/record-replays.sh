#!/usr/bin/env bash
# Records again the stored winning play of each level (tests/data/replays/level-NN.replay) with the
# perfect bot, for a change to play or content that is meant. Usage: scripts/record-replays.sh
# [FIRST-LAST] (default: every level; then the stored set is replaced whole). BUILD names the
# build tree (default build), JOBS the plays at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
range=${1:-}
out=tests/data/replays
cmake --build "$build" --target brewpop brewpop-solve >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The perfect bot may lose a seed; the first seed it wins is kept.
"$build/bin/brewpop-solve" --seeds 3 --skill perfect --jobs "${JOBS:-$(nproc)}" --record "$tmp" ${range:+--levels "$range"} >/dev/null || true
levels=$(ls "$tmp" | sed -n 's/^level-\([0-9]*\)-.*/\1/p' | sort -u)
[ -n "$levels" ] || { echo "record-replays: no play was recorded" >&2; exit 1; }
mkdir -p "$out"
[ -n "$range" ] && keep=1 || keep=0
[ "$keep" = 1 ] || rm -f "$out"/level-*.replay
missing=0
for level in $levels; do
  won=$(cd "$tmp" && ls level-"$level"-perfect-*-won.replay 2>/dev/null | sort -t- -k4n | head -n 1 || true)
  if [ -z "$won" ]; then
    echo "record-replays: the bot won no play of level $((10#$level)); its replay is not stored" >&2
    missing=1
    continue
  fi
  cp "$tmp/$won" "$out/level-$level.replay"
done
echo "record-replays: $(ls "$out"/level-*.replay | wc -l) stored replays in $out"
exit "$missing"
