#!/usr/bin/env bash
# Builds the game and plays it: a window when there is a display, else the bot plays it headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/brewpop "$@"
fi
exec build/bin/brewpop --headless "$@"
