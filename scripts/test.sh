#!/usr/bin/env bash
# Sets up, builds and runs every test. PRESET=asan runs them under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
preset="${PRESET:-ci}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset"
