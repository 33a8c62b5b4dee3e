#!/bin/sh
# Makes every model again (content/models/*.glb) from make_models.py with Blender, headless.
# The exported files are committed: playing, testing and CI need no Blender, only this does.
#   content/source/make_models.sh [OUT_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../models}
if ! command -v blender >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq blender >/dev/null
  else
    echo "Blender is missing. Run this once, then try again:" >&2
    echo "  sudo apt-get install blender" >&2
    exit 1
  fi
fi
blender -b --factory-startup --python "$here/make_models.py" -- "$out" 2>&1 | grep -E '^model |Error|Traceback' || true
test -n "$(ls "$out"/*.glb 2>/dev/null)"
