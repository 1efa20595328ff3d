#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_ttf with freetype, SDL2_mixer, Bullet,
# SQLite) for wasm from Debian's own source packages, once, into a cache keyed by the source
# versions, emcc's version and this script. Emscripten's ports download from the web, which
# these machines cannot reach, and would not be the versions the desktop build uses.
#
#   web/deps/build_deps.sh          prints the prefix (include/, lib/) on its last line
#
# Cache: ${LINESWORD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/linesword-web}
#   src/<package>_<version>/    unpacked sources (kept: a new flag set rebuilds without fetching)
#   deps-<key>/                 include/ and lib/ of one build; `done` marks it complete
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${LINESWORD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/linesword-web}"
jobs="${LINESWORD_JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs
mkdir -p "$cache/src"

SOURCES=(libsdl2 libsdl2-ttf libsdl2-mixer freetype bullet sqlite3)
# The one set of flags every library is built with; part of the key.
CFLAGS_WASM="-O2 -DNDEBUG"

log() { echo "web deps: $*" >&2; }

# The source version apt would fetch now, from the .dsc name it prints.
src_version() {
  apt-get source --print-uris "$1" 2>/dev/null | grep -o "$1_[^ ']*\.dsc" | head -1 |
    sed -e "s/^$1_//" -e 's/\.dsc$//' -e 's/%2b/+/g' -e 's/%7e/~/g'
}

declare -A VERSION
keytext="emcc $(emcc --version | head -1)|$CFLAGS_WASM|$(sha256sum "$0" | cut -c1-16)"
for p in "${SOURCES[@]}"; do
  v="$(src_version "$p")"
  if [ -z "$v" ]; then
    log "no source package $p (is the deb-src line there? scripts/web adds it)"
    exit 1
  fi
  VERSION[$p]="$v"
  keytext+="|$p=$v"
done
key="$(echo "$keytext" | sha256sum | cut -c1-16)"
prefix="$cache/deps-$key"
if [ -f "$prefix/done" ]; then
  log "cached in $prefix"
  echo "$prefix"
  exit 0
fi
log "building into $prefix ($keytext)"
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib"
work="$prefix/work"
mkdir -p "$work"

# Unpacks package $1 once; prints its source dir.
fetch() {
  local p="$1" v="${VERSION[$1]}" dir="$cache/src/${1}_${VERSION[$1]}"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$dir.dl"
    mkdir -p "$dir.dl"
    (cd "$dir.dl" && apt-get source --download-only "$p=$v" >&2)
    dpkg-source --no-check -x "$dir.dl"/*.dsc "$dir" >&2
    rm -rf "$dir.dl"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# compile_lib NAME "CFLAGS" FILES...: one static library from sources, $jobs at a time.
compile_lib() {
  local name="$1" flags="$2"
  shift 2
  local out="$work/$name"
  mkdir -p "$out"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c '
    src="$1"; obj="$2/$(echo "$src" | sha1sum | cut -c1-12).o"
    case "$src" in *.cpp|*.cc) cc=em++ ;; *) cc=emcc ;; esac
    $cc $3 -c "$src" -o "$obj" || { echo "web deps: failed: $src" >&2; exit 255; }
  ' _ {} "$out" "$CFLAGS_WASM $flags"
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$out"/*.o
  log "lib$name.a: $# sources"
}

# SQLite: the amalgamation is made from the tree by its own makefile (a native tool, tclsh).
build_sqlite() {
  local s
  s="$(fetch sqlite3)"
  if [ ! -f "$s/sqlite3.c" ]; then
    (cd "$s" && ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null) >&2
  fi
  # One connection per page and no real file locks: exclusive locking keeps WAL's index in
  # the heap instead of a shared-memory file.
  compile_lib sqlite3 "-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_DEFAULT_MEMSTATUS=0" "$s/sqlite3.c"
  cp "$s/sqlite3.h" "$s/sqlite3ext.h" "$prefix/include/"
}

# SDL2 with its own CMake support for emscripten (video, events, audio; no threads).
build_sdl2() {
  local s b="$work/sdl2-build"
  s="$(fetch libsdl2)"
  emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_C_FLAGS_RELEASE=$CFLAGS_WASM" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >/dev/null
  cmake --build "$b" -j"$jobs" >/dev/null
  cmake --install "$b" >/dev/null
  log "libSDL2.a"
}

build_freetype() {
  local s
  s="$(fetch freetype)"
  local files=()
  for m in base/ftbase base/ftinit base/ftsystem base/ftdebug base/ftbitmap base/ftglyph \
    base/ftmm base/ftsynth base/ftstroke truetype/truetype sfnt/sfnt smooth/smooth \
    autofit/autofit psnames/psnames pshinter/pshinter raster/raster cff/cff psaux/psaux \
    cid/type1cid type1/type1 type42/type42 pfr/pfr winfonts/winfnt pcf/pcf bdf/bdf sdf/sdf \
    svg/svg gzip/ftgzip lzw/ftlzw; do
    files+=("$s/src/$m.c")
  done
  # ftgzip without zlib is a stub that says "unimplemented": fonts here are plain TrueType.
  compile_lib freetype "-DFT2_BUILD_LIBRARY -I$s/include -DFT_CONFIG_OPTION_NO_ASSEMBLER" \
    "${files[@]}"
  mkdir -p "$prefix/include/freetype2"
  cp -r "$s/include/." "$prefix/include/freetype2/"
}

build_sdl2_ttf() {
  local s
  s="$(fetch libsdl2-ttf)"
  compile_lib SDL2_ttf "-I$prefix/include/SDL2 -I$prefix/include/freetype2" "$s/SDL_ttf.c"
  cp "$s/SDL_ttf.h" "$prefix/include/SDL2/"
}

# Mixer with WAV only: the game's sounds are WAV; every codec file is guarded by its define.
build_sdl2_mixer() {
  local s
  s="$(fetch libsdl2-mixer)"
  compile_lib SDL2_mixer "-I$prefix/include/SDL2 -I$s/include -I$s/src -I$s/src/codecs \
    -DMUSIC_WAV" "$s"/src/*.c "$s"/src/codecs/*.c
  cp "$s/include/SDL_mixer.h" "$prefix/include/SDL2/"
}

build_bullet() {
  local s
  s="$(fetch bullet)"
  for m in LinearMath BulletCollision BulletDynamics BulletSoftBody; do
    mapfile -t files < <(find "$s/src/$m" -name '*.cpp' | sort)
    compile_lib "$m" "-I$s/src -fno-exceptions -Wno-everything" "${files[@]}"
  done
  mkdir -p "$prefix/include/bullet"
  (cd "$s/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

build_sqlite
build_sdl2
build_freetype
build_sdl2_ttf
build_sdl2_mixer
build_bullet
rm -rf "$work"
echo "$keytext" >"$prefix/done"
log "done: $prefix"
echo "$prefix"
