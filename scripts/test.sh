#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test.
# With a preset name (debug, asan, tsan) runs that build's tests; default debug.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
scripts/setup-debian.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
