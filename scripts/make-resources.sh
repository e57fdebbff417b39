#!/usr/bin/env bash
# Writes the generated resources of an installation folder:
#   German/audios/<name>.wav          every prompt of resources/prompts/de.tsv,
#                                     spoken by espeak-ng's German voice
#   German/audios/<name>.txt          its text twin: the same sentence, UTF-8
#   German/images_with_words/intro.png the intro picture: product name and a
#                                     greeting on the window background colour
#   images/logos/glass.png            the lens reflection texture of the
#                                     try-on page
#   images/logos/slow_transmission.jpg shown instead of the large frame
#                                     picture while the database is slow
#   images/logos/logo.jpg             a demo shop logo, for the shop to
#                                     replace with its own
# Usage: scripts/make-resources.sh <installation folder>
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 <installation folder>" >&2
  exit 2
fi
installation=$1
here=$(cd "$(dirname "$0")/.." && pwd)
prompts="$here/resources/prompts/de.tsv"
font_dir=/usr/share/fonts/truetype/dejavu
# The intro picture's top-left pixel is the background of every window.
background='rgb(248,223,183)'
product_name='Luxtora Morvek'
greeting='Willkommen im Brillenstudio'

for tool in espeak-ng convert; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
[ -r "$font_dir/DejaVuSans.ttf" ] || { echo "$0: DejaVu fonts are missing (scripts/install-deps.sh)" >&2; exit 1; }

audios="$installation/German/audios"
pictures="$installation/German/images_with_words"
logos="$installation/images/logos"
mkdir -p "$audios" "$pictures" "$logos"

count=0
while IFS=$'\t' read -r name sentence; do
  case "$name" in ''|'#'*) continue ;; esac
  if [ -z "$sentence" ] || [[ "$name" == */* ]]; then
    echo "$0: bad line for '$name' in $prompts" >&2
    exit 1
  fi
  espeak-ng -v de -w "$audios/$name.wav" -- "$sentence"
  printf '%s' "$sentence" > "$audios/$name.txt"
  count=$((count + 1))
done < "$prompts"

convert -size 800x500 "xc:$background" \
  -fill 'rgb(60,60,60)' -gravity center \
  -font "$font_dir/DejaVuSans-Bold.ttf" -pointsize 56 -annotate +0-40 "$product_name" \
  -font "$font_dir/DejaVuSans.ttf" -pointsize 30 -annotate +0+40 "$greeting" \
  -depth 8 "PNG24:$pictures/intro.png"

# The reflection texture. The try-on page skips its pure white texels and
# lays every other texel over the lens with its grey as opacity, so white is
# "nothing mirrored" and the streaks are greys from about 160 at their rims to
# 250 in their cores: two broad panes of a window and a thin streak, running
# diagonally, their brightness swelling and fading along their length. The
# bands depend on (column + row) mod 256 and the brightness on (column - row)
# mod 256, so the 256x256 tile repeats without a seam. Only the red channel
# is computed, then copied to all three.
convert -size 256x256 xc:white -channel R -fx '
    diag = (i + j) % 256;
    shine = 0.8 + 0.2 * cos(2 * pi * ((i - j + 256) % 256) / 256);
    broad = 1 - ((diag - 58) / 22)^4;
    narrow = 1 - ((diag - 104) / 15)^4;
    thin = 1 - ((diag - 176) / 4)^2;
    band = max(broad, max(narrow, thin));
    band > 0 ? (150 + 100 * band * shine) / 255 : 1' \
  -separate +channel -depth 8 "PNG24:$logos/glass.png"

# Shown in the 8:3 box of the large frame picture, in the window colours.
convert -size 400x150 "xc:$background" \
  -fill none -stroke 'rgb(120,95,70)' -strokewidth 2 -draw 'rectangle 3,3 396,146' \
  -strokewidth 3 -draw 'circle 50,75 50,49' -draw 'line 50,75 50,57' -draw 'line 50,75 63,82' \
  -stroke none -fill 'rgb(60,60,60)' \
  -font "$font_dir/DejaVuSans-Bold.ttf" -pointsize 22 -annotate +94+64 'Langsame Verbindung' \
  -font "$font_dir/DejaVuSans.ttf" -pointsize 16 -annotate +94+94 'Das große Fassungsbild' \
  -annotate +94+116 'wird nicht geladen.' \
  -type TrueColor -quality 92 "$logos/slow_transmission.jpg"

# The demo logo: a spectacles outline and the words, inside a dashed border.
# 160 px wide, it fits the pages' 180 px left column with the padding of the
# column and of the logo's frame.
convert -size 160x80 xc:white \
  -fill none -stroke 'rgb(40,70,120)' -strokewidth 1 -draw 'stroke-dasharray 4 3 rectangle 1,1 158,78' \
  -strokewidth 3 -draw 'ellipse 58,22 18,12 0,360' -draw 'ellipse 102,22 18,12 0,360' \
  -strokewidth 2 -draw 'bezier 76,20 80,15 80,15 84,20' -draw 'line 40,18 30,14' -draw 'line 120,18 130,14' \
  -stroke none -fill 'rgb(40,70,120)' -gravity north \
  -font "$font_dir/DejaVuSans-Bold.ttf" -pointsize 16 -annotate +0+38 'Optik Demo' \
  -font "$font_dir/DejaVuSans.ttf" -pointsize 11 -annotate +0+59 'Ihr Logo' \
  -type TrueColor -quality 92 "$logos/logo.jpg"

echo "make-resources: $count prompts, the intro picture and the logos' pictures in $installation"
