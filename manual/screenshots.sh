#!/usr/bin/env bash
# Regenerates the manual's screenshots (manual/images) from the windows themselves, under a
# virtual display. Needs a built tree (scripts/build.sh); run after a window changes.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TAMARACK_BUILD_DIR:-$ROOT/build}
OUT=$ROOT/manual/images
mkdir -p "$OUT"
ninja -C "$BUILD" shell_screenshots
lock=$(mktemp -d)
trap 'rm -rf "$lock"' EXIT
FIREBIRD_LOCK=$lock xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/tests/shell/shell_screenshots" "$OUT"
echo "screenshots: $(ls "$OUT" | wc -l) files in $OUT"
