#!/usr/bin/env bash
# Regenerates resources/images/portraits/default_portrait.jpg, the test
# portrait supplied with every installation, from the public-domain portrait
# of the astronaut Eileen Collins (NASA; "no known copyright restrictions")
# that Debian ships in python3-skimage as skimage/data/astronaut.png.
#
# The package is only downloaded and unpacked into a temporary folder, never
# installed. The picture is cropped around the head and enlarged 2.58 times,
# so that the pupils, 43 px apart in the 512 x 512 original (at about 204,101
# and 246,103), lie about 110 px apart: the pupil marking refuses a second
# mark closer than 50 px to the first.
# Usage: scripts/make-default-portrait.sh
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
target="$here/resources/images/portraits/default_portrait.jpg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && apt-get download python3-skimage >/dev/null)
dpkg-deb -x "$work"/python3-skimage_*.deb "$work/unpacked"
original=$(find "$work/unpacked" -path '*/skimage/data/astronaut.png' | head -n 1)
[ -n "$original" ] || { echo "$0: astronaut.png not found in python3-skimage" >&2; exit 1; }

mkdir -p "$(dirname "$target")"
# Head region 200 x 240 from 125,5; 258 % gives 516 x 619.
convert "$original" -crop 200x240+125+5 +repage -filter Lanczos -resize 258% \
  -strip -quality 92 -sampling-factor 2x2,1x1,1x1 "JPEG:$target"
echo "make-default-portrait: $target"
