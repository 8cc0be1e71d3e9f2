#!/usr/bin/env bash
# Records the golden replays of tests/golden/ again with the headless runner:
# a quest the bot completes, a storm steered to its death and ten minutes of
# free play. Run it when a change to the game's rules or data is meant to
# change how these games end (the golden test then says the recordings
# differ or were made with other game data), and commit the new files.
#   scripts/regen-goldens.sh [path to galewright-sim]
set -euo pipefail
cd "$(dirname "$0")/.."
sim=${1:-build/default/bin/galewright-sim}
out=tests/golden
mkdir -p "$out"
record() {
  local name=$1
  shift
  "$sim" "$@" --record "$out/$name.gwr" >/dev/null
  echo "recorded $out/$name.gwr ($(stat -c %s "$out/$name.gwr") bytes)"
}
record quest-completed --quest 3 --bot --campaign-skills --ticks 3000 --seed 1
record storm-dies --quest 2 --steer L:0-3000 --ticks 6000 --seed 2
record free-play --scenario RealisticFreeplay --bot --ticks 18000 --seed 3
