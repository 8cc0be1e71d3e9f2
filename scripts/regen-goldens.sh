#!/usr/bin/env bash
# Records the golden replays of tests/golden/ again from the game window: a
# quest completed, a storm steered to its death and five minutes of free play
# with skills bought on the way, each played by a script on SDL's display-less
# driver (galewright-record-golden, tools/golden-replays). Run it when a change
# to the game's rules or data is meant to change how these games end (the
# golden test then says the recordings differ or were made with other game
# data), and commit the new files.
#   scripts/regen-goldens.sh [path to galewright-record-golden]
set -euo pipefail
cd "$(dirname "$0")/.."
recorder=${1:-build/default/bin/galewright-record-golden}
out=tests/golden
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for name in quest-completed storm-dies free-play; do
  "$recorder" "$name" "$out/$name.gwr"
done
