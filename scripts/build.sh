#!/usr/bin/env bash
# Configures and builds the whole tree (program, tests, benchmarks) in build/ (or $TAMARACK_BUILD_DIR).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TAMARACK_BUILD_DIR:-$ROOT/build}
JOBS=${TAMARACK_JOBS:-2}

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-2G}

# TAMARACK_DEBUG_INFO=lines keeps only line tables (backtraces still name file and line): a quarter less
# compile time and far smaller objects to link, for a build nobody steps through (CI). TAMARACK_PCH=ON
# precompiles the libraries' common headers: it pays without a compiler cache, which it defeats.
debug=-g
if [ "${TAMARACK_DEBUG_INFO:-full}" = lines ]; then
    debug=-g1
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja \
    -DCMAKE_BUILD_TYPE="${TAMARACK_BUILD_TYPE:-RelWithDebInfo}" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $debug -DNDEBUG" \
    -DTAMARACK_PCH="${TAMARACK_PCH:-OFF}"
cmake --build "$BUILD" --parallel "$JOBS"
