#!/usr/bin/env bash
# Installs the Debian packages that a command needs: `deps.sh play` (build and run the game),
# `deps.sh test` (that and the tests) or `deps.sh bench` (that and the benchmarks); no argument
# means all of them. As root it runs apt-get itself; otherwise it prints the command to run and fails.
set -euo pipefail

PLAY=(
  build-essential cmake pkg-config
  libsdl2-dev libgl-dev libgl1-mesa-dri libimgui-dev libstb-dev fonts-dejavu-core libtinygltf-dev
  librecast-dev libsqlite3-dev nlohmann-json3-dev libglm-dev
)
TEST=(libgtest-dev libgmock-dev xvfb clang-format)  # the window tests draw into a private X server
# The second compiler with its fuzzer and sanitizer runtimes, and the other standard library.
TEST+=(clang libclang-rt-14-dev libc++-dev libc++abi-dev)
BENCH=(libbenchmark-dev valgrind)      # the benchmarks' headers give callgrind commands
# The browser build (scripts/web.sh): the wasm compiler, the tools that unpack the libraries'
# source packages and make SQLite's one-file source, node for the site and its server, and the
# browser its test runs in. The header-only libraries come from PLAY's -dev packages.
WEB=(emscripten dpkg-dev tcl nodejs chromium "${PLAY[@]}")

case "${1:-all}" in
  play) PACKAGES=("${PLAY[@]}") ;;
  test) PACKAGES=("${PLAY[@]}" "${TEST[@]}" "${BENCH[@]}") ;;  # the test build compiles the benchmarks too
  bench) PACKAGES=("${PLAY[@]}" "${BENCH[@]}") ;;
  format) PACKAGES=(clang-format) ;;
  web)
    PACKAGES=("${WEB[@]}")
    # npm comes with some node packages and from Debian's npm package with Debian's node.
    command -v npm >/dev/null || PACKAGES+=(npm)
    ;;
  all) PACKAGES=("${PLAY[@]}" "${TEST[@]}" "${BENCH[@]}") ;;
  *)
    echo "usage: $0 [play|test|bench|web|format]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Missing packages. Run this once, then try again:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
