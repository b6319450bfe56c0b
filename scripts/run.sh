#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Brewtick and starts the tea timer in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brewtick
exec build/release/brewtick "$@"
