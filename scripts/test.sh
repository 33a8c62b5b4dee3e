#!/usr/bin/env bash
# Sets up, builds and runs every test. PRESET=asan runs them under the sanitizers.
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
