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

# The headless runner links the whole game library: if it needs no SDL library,
# neither does the game (the full check is `make build-nosdl`, which builds
# them without any SDL package).
runner=build/default/bin/galewright-sim
if [ -x "$runner" ] && ldd "$runner" | grep -qi 'libSDL'; then
  echo "the game library links SDL: $(ldd "$runner" | grep -i libSDL | tr -s ' ')"
  exit 1
fi
