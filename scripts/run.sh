#!/usr/bin/env bash
# Sets the machine up, builds everything and starts the desktop program. On its first start the
# program creates its databases under build/app/data.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TAMARACK_BUILD_DIR:-$ROOT/build}
export TAMARACK_BUILD_DIR=$BUILD

bash "$ROOT/scripts/setup-debian.sh"
bash "$ROOT/scripts/build.sh"

if [ -x "$BUILD/app/tamarack" ]; then
    exec "$BUILD/app/tamarack" "$@"
fi
if [ -x "$BUILD/app/tamarack-cli" ]; then
    echo "run: the desktop program is not built yet; starting the command line" >&2
    exec "$BUILD/app/tamarack-cli" "$@"
fi
echo "run: neither $BUILD/app/tamarack nor $BUILD/app/tamarack-cli was built" >&2
exit 1
