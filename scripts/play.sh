#!/usr/bin/env bash
# Builds the game and plays it: a window when there is a display, else the bot plays it headless.
set -euo pipefail
cd "$(dirname "$0")/.."
# Configured as scripts/test.sh configures it, so neither rebuilds what the other built.
log=$(mktemp "${TMPDIR:-/tmp}/brewpop-build.XXXXXX")
trap 'rm -f "$log"' EXIT
echo "brewpop: building into build/ (the first build takes a few minutes)" >&2
bash scripts/build.sh build -DBREWPOP_WERROR=ON >"$log" 2>&1 &
builder=$!
while kill -0 "$builder" 2>/dev/null; do
  step=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 1 || true)
  printf '\rbrewpop: building %s ' "${step:-(configuring)}" >&2
  sleep 1
done
if ! wait "$builder"; then
  printf '\n' >&2
  tail -n 40 "$log" >&2
  echo "brewpop: the build failed (its last lines are above)" >&2
  exit 1
fi
printf '\rbrewpop: built.                      \n' >&2
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/brewpop "$@"
fi
exec build/bin/brewpop --headless "$@"
