#!/usr/bin/env bash
# Regenerates assets/Fonts/ from the Debian font packages: the font files the
# game draws with and their licence texts. The copied files are committed, so
# building the game needs no font package; run this only to refresh them.
#
# The packages are downloaded and unpacked into a scratch folder rather than
# installed, so the machine keeps no font it does not need.
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/Fonts
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$scratch" && apt-get download -qq fonts-inter fonts-bebas-neue \
  fonts-material-design-icons-iconfont 2>/dev/null)
for deb in "$scratch"/*.deb; do
  dpkg -x "$deb" "$scratch/root"
done
root="$scratch/root/usr/share"

# Prints the copyright line and the OFL text of a Debian copyright file as a
# plain licence text (the Debian format indents it and writes blank lines as ".").
licence_text() {
  local copyright=$1
  grep -m1 '^Copyright:' "$copyright" | sed 's/^Copyright: */Copyright (c) /'
  echo
  # The licence's own stanza is the one with indented text under it.
  awk '/^License: OFL-1.1$/ { on = 1; next }
       on && /^[^ ]/ { on = 0 }
       on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' "$copyright"
}

# The icon font's copyright holders (the stanza of its font files) and the
# Apache licence, whose full text every Debian system keeps.
icon_licence_text() {
  local copyright=$1
  awk '/^Files: dist\/fonts/ { on = 1 }
       on && /^Copyright:/ { sub(/^Copyright: */, ""); print "Copyright (c) " $0; next }
       on && /^ +[0-9]/ { sub(/^ +/, ""); print "Copyright (c) " $0; next }
       on && /^License:/ { exit }' "$copyright"
  echo
  cat /usr/share/common-licenses/Apache-2.0
}

mkdir -p "$out"
cp "$root/fonts/opentype/inter/Inter-Regular.otf" "$out/"
cp "$root/fonts/opentype/inter/Inter-Bold.otf" "$out/"
cp "$root/fonts/opentype/bebas-neue/BebasNeue-Regular.otf" "$out/"
licence_text "$root/doc/fonts-inter/copyright" > "$out/Inter-OFL.txt"
licence_text "$root/doc/fonts-bebas-neue/copyright" > "$out/BebasNeue-OFL.txt"
cp "$root/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf" "$out/"
icon_licence_text "$root/doc/fonts-material-design-icons-iconfont/copyright" \
  > "$out/MaterialIcons-LICENSE.txt"
echo "fonts copied to $out"
