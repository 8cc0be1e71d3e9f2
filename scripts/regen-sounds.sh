#!/usr/bin/env bash
# Regenerates assets/Sounds from code: builds the sound generator and runs it.
# The output is the same on every run (fixed seeds), so a regenerated file
# only changes when the generator does. Prints each sound's peak and RMS.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target galewright-sounds-gen -j "${JOBS:-4}"
build/default/bin/galewright-sounds-gen assets/Sounds
