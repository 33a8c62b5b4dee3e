#!/usr/bin/env bash
# The browser build's tests: builds the site (scripts/web.sh --build), installs the test driver
# (puppeteer-core, without the browser it would download: Debian's chromium runs the tests), and
# runs the browser tests and the determinism check against the desktop build (build/ci, which
# scripts/test.sh builds; NATIVE_GAME names another).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build
export PUPPETEER_SKIP_DOWNLOAD=1
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node --test tests/web/
