#!/usr/bin/env bash
# Sets up, builds and serves the browser build: Debian's emscripten and the source packages of
# the libraries (built for wasm once, into a cache that later builds reuse), the game with the
# web preset into build/web/site/, served compressed on http://localhost:8000/.
#   scripts/web.sh           build and serve
#   scripts/web.sh --build   build only
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "" | --build) ;;
  *)
    echo "usage: $0 [--build]" >&2
    exit 2
    ;;
esac
scripts/deps.sh web
scripts/web/sources.sh
WEB_DEPS="$(scripts/web/build_deps.sh | tail -1)"
export WEB_DEPS
log=build/web-build.log
mkdir -p build
echo "Building the browser build (its output goes to $log) ..." >&2
if ! { cmake --preset web && cmake --build --preset web -j"$(nproc)"; } >"$log" 2>&1; then
  tail -60 "$log"
  echo "The build failed; the lines above say why."
  exit 1
fi
echo "The site is in build/web/site/" >&2
if [ "${1:-}" = --build ]; then exit 0; fi
exec node scripts/web/serve.mjs build/web/site 8000
