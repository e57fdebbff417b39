#!/usr/bin/env bash
# Writes the generated resources of an installation folder:
#   German/audios/<name>.wav          every prompt of resources/prompts/de.tsv,
#                                     spoken by espeak-ng's German voice
#   German/audios/<name>.txt          its text twin: the same sentence, UTF-8
#   German/images_with_words/intro.png the intro picture: product name and a
#                                     greeting on the window background colour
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
mkdir -p "$audios" "$pictures"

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

echo "make-resources: $count prompts and the intro picture in $installation"
