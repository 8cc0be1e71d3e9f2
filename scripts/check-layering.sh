#!/usr/bin/env bash
# The game library must stay free of SDL: only the SDL platform layer and the
# game executable may include SDL headers.
set -euo pipefail
cd "$(dirname "$0")/.."
hits=$(git grep -n -E '#\s*include\s*[<"]SDL' -- 'src/*' ':!src/platform/sdl/*' || true)
if [ -n "$hits" ]; then
  echo "SDL headers outside src/platform/sdl:"
  echo "$hits"
  exit 1
fi
