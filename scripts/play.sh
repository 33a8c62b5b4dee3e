#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game, e.g. --headless --seconds 60.
# The build is optimised from a profile of the game's own runs (scripts/pgo_build.sh), which
# takes two builds the first time and after every change of the code; RESTAURANT_PGO=off builds
# once without it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
log=build/play-build.log
mkdir -p build
if [ "${RESTAURANT_PGO:-on}" = off ]; then
  rm -f build/release/pgo.stamp
  build() { cmake --preset release -DGAME_PGO= && cmake --build --preset release --target restaurant -j"$(nproc)"; }
else
  build() { scripts/pgo_build.sh release; }
fi
echo "Building the game (its output goes to $log) ..." >&2
if ! build >"$log" 2>&1; then
  cat "$log"
  echo "The build failed; the lines above say why."
  exit 1
fi
exec build/release/src/app/restaurant "$@"
