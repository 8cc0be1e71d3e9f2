#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and be tested.
# Idempotent and quiet: when everything is present it prints nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  # The window reads from X11 whether the window manager shows it full screen.
  libx11-dev
  # The sound generator (tools/sounds) writes Ogg Vorbis itself.
  libvorbis-dev
  nlohmann-json3-dev libfmt-dev libssl-dev
  # The local games service keeps its leaderboards in SQLite.
  libsqlite3-dev
  # The online score server: HTTP with cpp-httplib, storage in PostgreSQL through
  # libpqxx (its tests start a throw-away PostgreSQL cluster of their own).
  libcpp-httplib-dev libpqxx-dev postgresql
  googletest libgtest-dev libgmock-dev libbenchmark-dev libgeos-dev libpng-dev
  clang-format clang-tidy
  # make bench-report reads the benchmarks' results with it.
  python3
  # The fuzz targets: clang with its sanitizer and libFuzzer runtimes, and the
  # symbolizer that puts file names and lines into their reports.
  clang libclang-rt-dev llvm
  xvfb xauth
)

# The browser build (make web, make test): Debian's emscripten compiles the
# game and its libraries, which come from Debian's source packages (unpacked
# with dpkg-source; SQLite's single-file source is made with tclsh); the
# browser test drives Debian's Chromium through Selenium.
if [ "${1:-}" = "--web" ]; then
  packages=(emscripten dpkg-dev tcl chromium chromium-driver python3-selenium python3-pil)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
