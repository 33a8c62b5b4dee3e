#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game, e.g. --headless --seconds 60.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
log=build/play-build.log
mkdir -p build
if ! { cmake --preset release && cmake --build --preset release --target restaurant -j"$(nproc)"; } >"$log" 2>&1; then
  cat "$log"
  echo "The build failed; the lines above say why."
  exit 1
fi
exec build/release/src/app/restaurant "$@"
