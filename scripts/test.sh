#!/usr/bin/env bash
# Sets up, builds and runs every test. PRESET=asan runs them under the sanitizers, PRESET=clang
# builds them and the fuzz harnesses with clang, PRESET=libcxx builds the game alone on libc++
# and replays a session on it and on the ci build (which it needs built).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
preset="${PRESET:-ci}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
# As many test jobs as cores: the sanitizer build's longest runs (a robot playing the first
# minutes, random staff moves) each need a core of their own to finish within their timeouts on
# a small machine.
ctest --preset "$preset" -j"$(nproc)"
