#!/usr/bin/env bash
# Builds the browser version of the game into build/web/bin: index.html,
# galewright.js, galewright.wasm and the packed assets (galewright.data).
# Any static web server can serve that folder.
#
#   scripts/build-web.sh
#
# The native libraries come from Debian's source packages, built once with
# emscripten into build/web-deps (scripts/web-deps.sh). JOBS sets the jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cache=${GALEWRIGHT_WEB_CACHE:-$root/build/web-deps}
export EM_CACHE=${EM_CACHE:-$cache/emcache}
prefix=$cache/prefix
JOBS=$jobs GALEWRIGHT_WEB_CACHE=$cache scripts/web-deps.sh "$prefix"
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGALEWRIGHT_BUILD_TESTS=OFF -DGALEWRIGHT_BUILD_BENCH=OFF -DGALEWRIGHT_BUILD_TOOLS=OFF \
  -DGALEWRIGHT_ONLINE_SCORES=OFF \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" >build/web-configure.log 2>&1 ||
  { tail -n 30 build/web-configure.log >&2; echo "build-web: configuring failed" >&2; exit 1; }
cmake --build build/web -j "$jobs"
size=$(du -cb build/web/bin/index.html build/web/bin/galewright* | tail -n1 | cut -f1)
echo "build-web: build/web/bin is ready ($((size / 1000000)) MB); serve it with any static web server"
