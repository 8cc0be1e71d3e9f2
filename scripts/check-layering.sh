#!/usr/bin/env bash
# The game library must stay free of SDL: only the SDL platform layer, the
# game's drawing (src/view) and the game executable may include SDL headers.
set -euo pipefail
cd "$(dirname "$0")/.."
hits=$(git grep -n -E '#\s*include\s*[<"]SDL' -- 'src/*' ':!src/platform/sdl/*' ':!src/view/*' || true)
if [ -n "$hits" ]; then
  echo "SDL headers outside src/platform/sdl and src/view:"
  echo "$hits"
  exit 1
fi
