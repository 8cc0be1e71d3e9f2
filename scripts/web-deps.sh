#!/usr/bin/env bash
# Builds the game's native libraries for the browser with Debian's emscripten.
#
# Emscripten's own ports are downloaded from the network at build time, which
# a build machine may not allow; instead this takes the Debian source packages
# of the very versions the desktop build links (SDL2, SDL2_ttf with FreeType,
# SDL2_image with libpng and zlib, SDL2_mixer with Ogg Vorbis, SQLite, OpenSSL's
# libcrypto, fmt, nlohmann-json) from the Debian archive this machine's apt already uses, and
# compiles them into one static prefix. Nothing is installed on the system and
# nothing third-party enters the repository.
#
#   scripts/web-deps.sh [PREFIX_DIR]
#
# The sources, the builds and the prefix live under the cache folder
# (GALEWRIGHT_WEB_CACHE, default build/web-deps); a library already built there
# is not built again, so a second run takes seconds. JOBS sets the build's jobs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache=${GALEWRIGHT_WEB_CACHE:-$root/build/web-deps}
prefix=${1:-$cache/prefix}
jobs=${JOBS:-$(nproc)}
mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$cache/src" \
  "$cache/build" "$prefix"
cache=$(cd "$cache" && pwd)
prefix=$(cd "$prefix" && pwd)

# Debian's emscripten runs its tools with the system's Node, which needs the
# Debian node modules on its path.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EM_CACHE=${EM_CACHE:-$cache/emcache}
if [ ! -d "$EM_CACHE" ] && [ -d /usr/share/emscripten/cache ]; then
  # Emscripten writes its system libraries into its cache on first use; a
  # private copy keeps /usr untouched and lets an unprivileged user build.
  cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi

say() { echo "web-deps: $*" >&2; }

# The source packages of the archive this machine's apt uses: its "deb" lines
# turned into "deb-src" lines, in a private apt state under the cache.
apt_opts=(
  -o "Dir::Etc::SourceList=$cache/apt/sources.list"
  -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$cache/apt/lists"
  -o "Dir::Cache=$cache/apt"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root"
)
write_source_list() {
  local out=$cache/apt/sources.list.new
  : >"$out"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' /etc/apt/sources.list >>"$out"
  fi
  # deb822 files: a stanza's Types, URIs, Suites and Components.
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "" && suites != "") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            print "deb-src " u[i] " " s[j] " " comps
        }
        types = uris = suites = comps = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^Types:/      { sub(/^Types:[[:space:]]*/, "");      types = $0 }
      /^URIs:/       { sub(/^URIs:[[:space:]]*/, "");       uris = $0 }
      /^Suites:/     { sub(/^Suites:[[:space:]]*/, "");     suites = $0 }
      /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
      END { flush() }
    ' "$f" >>"$out"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" >>"$out"
  done
  if [ ! -s "$out" ]; then
    say "no Debian archive found in /etc/apt: cannot fetch source packages"
    exit 1
  fi
  mv "$out" "$cache/apt/sources.list"
}

run_id=$$
# Unpacks Debian source package $1 (with Debian's patches applied) and prints
# the folder it is in; $2 names the -dev package whose version to prefer.
source_of() {
  local pkg=$1 dir=$cache/src/$1
  if [ ! -f "$dir/.unpacked" ]; then
    # Once a run (this runs in a subshell, so a file marks it).
    if [ ! -f "$cache/apt/.read-$run_id" ]; then
      write_source_list
      say "reading the archive's source index"
      apt-get "${apt_opts[@]}" -qq update >/dev/null
      rm -f "$cache/apt"/.read-*
      touch "$cache/apt/.read-$run_id"
    fi
    say "fetching the source of $pkg"
    rm -rf "$dir" "$cache/src/$pkg.get"
    mkdir -p "$cache/src/$pkg.get"
    # The version the desktop build links first (the installed -dev package's
    # source), then every version the archive lists: a mirror may list a
    # security update whose files it does not carry.
    local versions=() v got=0
    if [ -n "${2:-}" ]; then
      v=$(dpkg-query -W -f='${source:Version}' "$2" 2>/dev/null || true)
      [ -n "$v" ] && versions+=("$v")
    fi
    while read -r v; do versions+=("$v"); done < <(apt-cache "${apt_opts[@]}" showsrc "$pkg" \
      2>/dev/null | sed -n 's/^Version: //p')
    for v in "${versions[@]}"; do
      rm -f "$cache/src/$pkg.get"/*
      if (cd "$cache/src/$pkg.get" && apt-get "${apt_opts[@]}" -qq source --download-only \
        "$pkg=$v" >/dev/null 2>&1); then
        got=1
        break
      fi
    done
    [ "$got" = 1 ] || { say "could not download the source package $pkg"; exit 1; }
    local dsc
    dsc=$(ls "$cache/src/$pkg.get"/*.dsc | head -n1)
    dpkg-source -q -x --no-check "$dsc" "$dir" >/dev/null
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# Runs a CMake project from source folder $2 as library $1 for the browser.
cmake_lib() {
  local name=$1 src=$2
  shift 2
  local stamp=$prefix/.built-$name
  [ -f "$stamp" ] && return 0
  say "building $name"
  local b=$cache/build/$name
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$b.log" 2>&1 ||
    { tail -n 30 "$b.log" >&2; say "configuring $name failed (log: $b.log)"; exit 1; }
  { cmake --build "$b" -j "$jobs" && cmake --install "$b"; } >>"$b.log" 2>&1 ||
    { tail -n 30 "$b.log" >&2; say "building $name failed (log: $b.log)"; exit 1; }
  touch "$stamp"
}

build_zlib() {
  local stamp=$prefix/.built-zlib
  [ -f "$stamp" ] && return 0
  local src
  src=$(source_of zlib zlib1g-dev)
  say "building zlib"
  local b=$cache/build/zlib
  rm -rf "$b"
  # Debian's source leaves out the files zlib's CMake wants for Windows; its
  # own configure script builds in the source folder, so on a copy.
  cp -r "$src" "$b"
  (cd "$b" && CC=emcc AR=emar RANLIB=emranlib CFLAGS=-O2 ./configure --static \
    --prefix="$prefix" && make -j "$jobs" libz.a && make install) >"$b.log" 2>&1 ||
    { tail -n 30 "$b.log" >&2; say "building zlib failed (log: $b.log)"; exit 1; }
  touch "$stamp"
}

build_png() {
  local src
  src=$(source_of libpng1.6 libpng-dev)
  cmake_lib png "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$prefix"
}

build_freetype() {
  local src
  src=$(source_of freetype libfreetype-dev)
  cmake_lib freetype "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
}

build_ogg() {
  local src
  src=$(source_of libogg libogg-dev)
  # CMake's type-size probe reads sizes out of a compiled object, which does
  # not work for WebAssembly; these are wasm32's sizes.
  local sizes=() t
  for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 UINT64:8 U_INT64:8 \
    SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
    sizes+=("-DHAVE_${t%%:*}_SIZE=TRUE" "-D${t%%:*}_SIZE=${t##*:}")
  done
  cmake_lib ogg "$src" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
}

build_vorbis() {
  local src
  src=$(source_of libvorbis libvorbis-dev)
  cmake_lib vorbis "$src" -DOGG_ROOT="$prefix"
}

build_sdl2() {
  local src
  src=$(source_of libsdl2 libsdl2-dev)
  # No threads: a page served by a plain static server has no shared memory,
  # so the browser build runs on the page's one thread.
  cmake_lib sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
}

build_sdl2_ttf() {
  local src
  src=$(source_of libsdl2-ttf libsdl2-ttf-dev)
  cmake_lib sdl2_ttf "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

build_sdl2_image() {
  local src
  src=$(source_of libsdl2-image libsdl2-image-dev)
  cmake_lib sdl2_image "$src" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DZLIB_ROOT="$prefix" -DPNG_ROOT="$prefix"
}

build_sdl2_mixer() {
  local src
  src=$(source_of libsdl2-mixer libsdl2-mixer-dev)
  cmake_lib sdl2_mixer "$src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=VORBISFILE \
    -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DOgg_ROOT="$prefix" -DVorbis_ROOT="$prefix"
}

build_fmt() {
  local src
  src=$(source_of fmtlib libfmt-dev)
  cmake_lib fmt "$src" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON
}

build_json() {
  local src
  src=$(source_of nlohmann-json3 nlohmann-json3-dev)
  cmake_lib json "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_sqlite() {
  local stamp=$prefix/.built-sqlite
  [ -f "$stamp" ] && return 0
  local src
  src=$(source_of sqlite3 libsqlite3-dev)
  say "building sqlite"
  local b=$cache/build/sqlite
  rm -rf "$b"
  mkdir -p "$b"
  # The amalgamation is generated from the source tree (with tclsh), then
  # compiled as one file: no threads, no loadable extensions in the browser.
  {
    (cd "$b" && "$src/configure" --disable-tcl --disable-threadsafe --disable-load-extension \
      >/dev/null && make -j "$jobs" sqlite3.c sqlite3.h >/dev/null)
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$b/sqlite3.c" \
      -o "$b/sqlite3.o"
    emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
    mkdir -p "$prefix/include"
    cp "$b/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
      cp "$b/sqlite3.h" "$prefix/include/"
  } >"$b.log" 2>&1 || { tail -n 30 "$b.log" >&2; say "building sqlite failed (log: $b.log)"; exit 1; }
  touch "$stamp"
}

build_openssl() {
  local stamp=$prefix/.built-openssl
  [ -f "$stamp" ] && return 0
  local src
  src=$(source_of openssl libssl-dev)
  say "building openssl (libcrypto)"
  local b=$cache/build/openssl
  rm -rf "$b"
  mkdir -p "$b"
  # Only libcrypto (the save's cipher, hashes and key derivation), without
  # assembly, threads, sockets or engines.
  {
    (cd "$b" && CC=emcc AR=emar RANLIB=emranlib "$src/Configure" linux-generic32 no-asm \
      no-threads no-shared no-dso no-engine no-sock no-tests no-ui-console \
      no-afalgeng no-async --prefix="$prefix" --libdir=lib &&
      make -j "$jobs" build_generated libcrypto.a &&
      make install_dev >/dev/null)
  } >"$b.log" 2>&1 || { tail -n 30 "$b.log" >&2; say "building openssl failed (log: $b.log)"; exit 1; }
  rm -f "$prefix"/lib/libssl.a "$prefix"/lib/libssl.so* "$prefix"/lib/libcrypto.so*
  touch "$stamp"
}

build_zlib
build_png
build_freetype
build_ogg
build_vorbis
build_sdl2
build_sdl2_ttf
build_sdl2_image
build_sdl2_mixer
build_fmt
build_json
build_sqlite
build_openssl
say "libraries ready in $prefix"
