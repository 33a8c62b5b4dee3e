#!/usr/bin/env bash
# Builds the browser build's libraries for WebAssembly from their Debian source packages, once:
# SDL2, Recast/Detour, SQLite and Dear ImGui (with the stb_image_write implementation that the
# screenshot code links). The result goes to a folder keyed by the source packages' Debian
# versions, the compiler's version and this script's own text, so a later build reuses it and a
# change of any of them builds afresh. Prints that folder on its last line.
#
# Where: $RESTAURANT_WEB_DEPS, else $XDG_CACHE_HOME/idle-restaurant/web-deps (~/.cache/...).
# Emscripten's own ports download their sources at build time and are never used.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

PACKAGES=(libsdl2 recastnavigation sqlite3 imgui)
jobs="${WEB_JOBS:-$(nproc)}"

version_of() { apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -V | tail -1; }

key_text="$(emcc --version | head -1)"
for p in "${PACKAGES[@]}"; do
  v="$(version_of "$p")"
  [ -n "$v" ] || { echo "apt knows no source package $p" >&2; exit 1; }
  key_text+=" $p=$v"
done
key_text+=" $(sha256sum "$0" | cut -c1-12)"
key="$(echo "$key_text" | sha256sum | cut -c1-16)"
root="${RESTAURANT_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/idle-restaurant/web-deps}"
prefix="$root/$key"
if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib"
echo "Building the libraries for WebAssembly into $prefix ($key_text)" >&2
# apt's own user cannot write into the work folder, so apt downloads as root and says so: its
# output is shown only when a download fails.
(cd "$work" && for p in "${PACKAGES[@]}"; do
  apt-get source -qq --only-source "$p" >"$work/apt-$p.log" 2>&1 || { cat "$work/apt-$p.log" >&2; exit 1; }
done)
src() { find "$work" -maxdepth 1 -type d -name "$1-*" | head -1; }

# Same optimisation as the game's release build; no exceptions outside the game itself.
CFLAGS_WASM=(-O2)

# SDL2: its own CMake knows emscripten (video, events, audio and timers through the browser).
emcmake cmake -S "$(src libsdl2)" -B "$work/sdl" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$work/sdl.log" 2>&1 || { cat "$work/sdl.log"; exit 1; }
cmake --build "$work/sdl" -j"$jobs" >>"$work/sdl.log" 2>&1 || { tail -50 "$work/sdl.log"; exit 1; }
cmake --install "$work/sdl" >>"$work/sdl.log" 2>&1

# Recast, Detour and DetourCrowd only.
emcmake cmake -S "$(src recastnavigation)" -B "$work/recast" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF >"$work/recast.log" 2>&1 || { cat "$work/recast.log"; exit 1; }
cmake --build "$work/recast" -j"$jobs" >>"$work/recast.log" 2>&1 || { tail -50 "$work/recast.log"; exit 1; }
cmake --install "$work/recast" >>"$work/recast.log" 2>&1

# SQLite: the source tree makes its one-file amalgamation with the host's tools (tclsh), which
# is then compiled for wasm. Single-threaded, no loadable extensions (the browser has neither).
sq="$(src sqlite3)"
mkdir -p "$work/sqlite"
(cd "$work/sqlite" && "$sq/configure" --disable-tcl >"$work/sqlite.log" 2>&1 &&
  make -j"$jobs" sqlite3.c >>"$work/sqlite.log" 2>&1) || { tail -50 "$work/sqlite.log"; exit 1; }
emcc "${CFLAGS_WASM[@]}" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
  -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
cp "$work/sqlite/sqlite3.h" "$sq/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
  cp "$work/sqlite/sqlite3.h" "$prefix/include/"

# Dear ImGui: the core with its SDL2 and OpenGL3 back ends (the latter speaks GLSL ES 3.00 under
# emscripten), laid out as Debian lays it out (include/imgui, include/imgui/backends).
im="$(src imgui)"
mkdir -p "$work/imgui" "$prefix/include/imgui/backends" "$prefix/include/stb"
for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
  em++ "${CFLAGS_WASM[@]}" -std=c++17 -I"$im" -I"$prefix/include/SDL2" -c "$im/$f.cpp" \
    -o "$work/imgui/$(basename "$f").o" &
done
wait
emar rcs "$prefix/lib/libimgui.a" "$work"/imgui/*.o
cp "$im"/*.h "$prefix/include/imgui/"
cp "$im"/backends/imgui_impl_sdl.h "$im"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"

# stb_image_write (screenshots): the header as Debian ships it, its implementation compiled here.
cp /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' >"$work/stb.c"
emcc "${CFLAGS_WASM[@]}" -I"$prefix/include/stb" -c "$work/stb.c" -o "$work/stb.o"
emar rcs "$prefix/lib/libstb.a" "$work/stb.o"

# The header-only libraries, as the installed Debian -dev packages ship them: the wasm compiler
# must not see the host's /usr/include.
cp -r /usr/include/nlohmann /usr/include/glm /usr/include/tiny_gltf.h "$prefix/include/"

echo "$key_text" >"$prefix/versions.txt"
touch "$prefix/done"
echo "$prefix"
