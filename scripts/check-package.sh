#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks it as a packager would: unpacks it,
# validates the desktop entry and the AppStream metadata, runs the unpacked game headless from /,
# and has lintian find no errors. scripts/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
rm -f "$build"/brewpop_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/brewpop_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic --explain "$root"/usr/share/metainfo/*.metainfo.xml
version=$(dpkg-deb -f "$deb" Version)
for size in 32 48 64 128 256 512; do
  test -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/brewpop.png" || { echo "no ${size}px icon" >&2; exit 1; }
done

# The unpacked game finds its content beside its folder, from any working directory, and carries
# the package's version.
(cd / && "$root"/usr/games/brewpop --version) | grep -qx "brewpop $version" ||
  { echo "brewpop --version does not say $version" >&2; exit 1; }
(cd / && env -u BREWPOP_CONTENT_DIR "$root"/usr/games/brewpop --headless --frames 30 --data-dir "$root/data" \
  --screenshot "$root/shot.png")
test -s "$root/shot.png"
(cd / && env -u BREWPOP_CONTENT_DIR "$root"/usr/games/brewpop-check-content) | grep -q "content is valid"

# Warnings are shown and explained in the package's notes; errors fail the check.
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
grep -v "running with root privileges" <<<"$report" || true
[ "$status" -eq 0 ] || { echo "lintian found errors in $(basename "$deb")" >&2; exit 1; }
echo "package: $(basename "$deb") checked"
