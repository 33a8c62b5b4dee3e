#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game, e.g. --headless --seconds 60.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" >/dev/null
exec build/release/src/app/restaurant "$@"
