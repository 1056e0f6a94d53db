#!/usr/bin/env bash
# Builds every fuzz target (clang's libFuzzer, address and undefined-behaviour sanitizers) and
# runs each for SECONDS, seeded from the shipped files, replaying every kept crash input of
# tests/fuzz/regressions/<target>/ first. A target that fails to build, or an input that fails,
# fails the run; each target's log is shown only then. Ends with one line per target: its runs
# and what failed.
# usage: tests/fuzz/run.sh [SECONDS each (5)] [TARGETS at once (2)] [TARGET...  (all)]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-5}
parallel=${2:-2}
shift $(($# < 2 ? $# : 2))
out=${BREWPOP_FUZZ_DIR:-build-fuzz}
cmake -S . -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREWPOP_FUZZ=ON \
  -DBREWPOP_TESTS=OFF -DBREWPOP_BENCH=OFF >/dev/null
cmake --build "$out" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(find "$out/bin" -maxdepth 1 -name '*_fuzz' -type f -executable -printf '%f\n' | sed 's/_fuzz$//' | sort)
fi

# seeds TARGET DIR: the target's starting inputs, from the files the game ships.
seeds() {
  local t=$1 dir=$2 i=0 f
  case $t in
    save_decoder) "$out/bin/fuzz_save_seeds" "$dir" ;;
    save_entries)  # each entry text of a played game's save, under each layout byte
      for f in tests/fuzz/seeds/save_entries/*; do
        for layout in 0 1 2 3; do { printf "\\x$layout"; cat "$f"; } >"$dir/$(basename "$f").$layout"; done
      done ;;
    level_file)  # each shipped level behind the byte that picks its place
      for f in content/levels/level_*.json; do
        { printf "\\x$(printf %02x $((i % 3)))"; cat "$f"; } >"$dir/$(basename "$f")"
        i=$((i + 1))
      done ;;
    level_database) cp content/levels/database.json "$dir/" ;;
    settings_sounds) cp content/audio/sounds.json "$dir/" ;;
    settings_*) cp "content/settings/${t#settings_}.json" "$dir/" ;;
    remote_config)  # the authored configuration the game falls back on, and the file around it
      cp content/settings/startup.json "$dir/"
      printf '%s' '{"lives": {"maxCount": 5, "resetTime": 1200}, "ads": {"minLevel": 3}, "other": {"s": "}{\\"}}' >"$dir/seed0" ;;
    command_line)  # the README's command lines, arguments split at zero bytes
      printf -- '--headless\0--frames\0120\0--screenshot\0shot.png' >"$dir/frames"
      printf -- '--level\x003\0--autoplay\0--seed\x007\0--window\x00540x960' >"$dir/level"
      printf -- '--offline\0--probe-url\0http://127.0.0.1:9/\0--config-url\0https://example.org/c.json\0--verbose' >"$dir/net"
      printf -- '--data-dir\0/tmp/d\0--content\0content\0--demo\0field\0--force-check\0--help\0--version' >"$dir/dirs" ;;
    preferences)  # what the game writes there
      printf '%s' '{"FIRST_LAUNCH":1,"window.fullscreen":0,"window.height":960,"window.width":540}' >"$dir/written" ;;
    replay) cp tests/data/replays/*.replay "$dir/" ;;  # the stored solutions
    *) echo "no seeds for $t" >&2; return 1 ;;
  esac
}

export BREWPOP_SOURCE_DIR=$PWD
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
mkdir -p "$out/logs" "$out/crashes"
for t in "${targets[@]}"; do
  rm -rf "$out/seeds/$t" && mkdir -p "$out/seeds/$t" "$out/corpus/$t"
  seeds "$t" "$out/seeds/$t"
done

# run TARGET: the regressions once each, then SECONDS of fuzzing; its log in $out/logs/TARGET.log.
run() {
  local t=$1 bin="$out/bin/$1_fuzz" log="$out/logs/$1.log" kept="tests/fuzz/regressions/$1"
  : >"$log"
  if [ -d "$kept" ] && [ -n "$(ls -A "$kept")" ]; then
    "$bin" -runs=0 "$kept" >>"$log" 2>&1 || return 1
  fi
  "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/$t-" "$out/corpus/$t" "$out/seeds/$t" >>"$log" 2>&1
}
export -f run
export out seconds
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run {} || { echo "fuzz target {} failed:"; tail -60 "$out/logs/{}.log"; exit 1; }' ||
  status=1

printf '%-22s %12s  %s\n' target runs result
for t in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/logs/$t.log" | tail -1 | grep -o '[0-9]*$' || true)
  found=$(grep -m1 -oE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer): [a-z-]+|runtime error|deadly signal' "$out/logs/$t.log" || true)
  printf '%-22s %12s  %s\n' "$t" "${runs:-?}" "${found:-ok}"
done
exit $status
