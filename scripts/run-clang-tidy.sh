#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over our sources, using the default build's
# compile database.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -- 'src/*.cpp' 'apps/*.cpp' 'tools/*.cpp' |
  xargs -P "${JOBS:-$(nproc)}" -n 4 clang-tidy -p build/default --quiet 2> >(grep -v -E '^[0-9]+ warnings? generated\.$' >&2)
