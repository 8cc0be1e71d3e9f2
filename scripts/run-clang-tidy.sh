#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over our sources, using the default build's
# compile database. Sources the default build does not compile (the world-map
# converter, built only where its regeneration packages are installed) are
# skipped rather than guessed at.
set -euo pipefail
cd "$(dirname "$0")/.."
db=build/default/compile_commands.json
git ls-files -- 'src/*.cpp' 'apps/*.cpp' 'tools/*.cpp' |
  while read -r f; do
    if grep -qF "\"file\": \"$PWD/$f\"" "$db"; then echo "$f"; fi
  done |
  xargs -P "${JOBS:-$(nproc)}" -n 4 clang-tidy -p build/default --quiet 2> >(grep -v -E '^[0-9]+ warnings? generated\.$' >&2)
