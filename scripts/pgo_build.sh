#!/usr/bin/env bash
# Builds the game of a preset optimised from a profile of its own runs: an instrumented build,
# three headless training runs (the demo restaurant for an hour at the default step and at a
# step of 0.05 s, and the shipped restaurant played by the robot, which goes through the board,
# the unlocks and the tutorial), then the build again from their profile. Nothing is done when
# the code, the compiler and the preset are those of the last profiled build.
#   scripts/pgo_build.sh [PRESET]    (release, the default, or bench)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
build=build/$preset
binary=$build/src/app/restaurant
profile=$PWD/$build/pgo
stamp_file=$build/pgo.stamp
jobs=$(nproc)

# What the profiled build was made from. Scenes only steer the training, so they are left out.
stamp() {
  {
    c++ --version | head -n 1
    echo "$preset"
    find CMakeLists.txt CMakePresets.json cmake src scripts/pgo_build.sh -type f -print0 |
      sort -z | xargs -0 sha1sum
  } | sha1sum | cut -d ' ' -f 1
}

now=$(stamp)
if [ -x "$binary" ] && [ -f "$stamp_file" ] && [ "$(cat "$stamp_file")" = "$now" ] &&
  grep -qx 'GAME_PGO:STRING=use' "$build/CMakeCache.txt"; then
  echo "The profiled build of $preset is up to date."
  exit 0
fi
rm -f "$stamp_file"
rm -rf "$profile"

cmake --preset "$preset" -DGAME_PGO=generate -DGAME_PGO_DIR="$profile"
cmake --build --preset "$preset" --target restaurant -j"$jobs"

train=$(mktemp -d)
trap 'rm -rf "$train"' EXIT
run() {
  echo "Training run: $*"
  if ! RESTAURANT_ANALYTICS=off "$binary" --headless --json --save "$train/save.db" "$@" \
    >/dev/null 2>"$train/log"; then
    cat "$train/log"
    echo "The training run failed; the lines above say why." >&2
    exit 1
  fi
  rm -f "$train"/save.db*
}
run --seconds 3600 --seed 1 --scene content/scenes/restaurant_demo.json
run --seconds 3600 --seed 2 --step 0.05 --scene content/scenes/restaurant_demo.json
run --seconds 900 --seed 3 --autoplay --scene content/scenes/restaurant.json

cmake --preset "$preset" -DGAME_PGO=use
cmake --build --preset "$preset" --target restaurant -j"$jobs"
echo "$now" >"$stamp_file"
