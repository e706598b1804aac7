#!/usr/bin/env bash
# Sets the machine up, builds everything and runs every test, including the ones that
# talk to a Firebird server over TCP. Exits with the test run's status.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TAMARACK_BUILD_DIR:-$ROOT/build}
export TAMARACK_BUILD_DIR=$BUILD

bash "$ROOT/scripts/setup-debian.sh"
TAMARACK_DEBUG_INFO=${TAMARACK_DEBUG_INFO:-lines} TAMARACK_PCH=${TAMARACK_PCH:-ON} bash "$ROOT/scripts/build.sh"

SERVER=(bash "$ROOT/scripts/firebird-test-server.sh")
# shellcheck disable=SC2317 # called by the trap
stop_server() { "${SERVER[@]}" stop || true; }
trap stop_server EXIT
"${SERVER[@]}" start
# shellcheck disable=SC1090
source "$("${SERVER[@]}" env)"

# The embedded engine's lock files stay out of the shared /tmp/firebird.
export FIREBIRD_LOCK=${FIREBIRD_LOCK:-$BUILD/firebird-lock}
mkdir -p "$FIREBIRD_LOCK"

runner=()
if command -v xvfb-run >/dev/null 2>&1; then
    runner=(xvfb-run -a -s "-screen 0 1600x1200x24")
fi

status=0
(cd "$BUILD" && "${runner[@]}" ctest --output-on-failure --no-tests=error -j2) || status=$?
exit "$status"
