#!/usr/bin/env bash
# Extracts the astronaut photograph (Eileen Collins, NASA; no known copyright
# restrictions, public domain) from Debian's python3-skimage package without
# installing the package, and copies it to the given path.
#
#   scripts/fetch-astronaut.sh <target.png>
#
# The package is fetched with apt-get download into a temporary folder; the
# photograph's checksum is verified before it is copied.
set -euo pipefail

expected_sha256=88431cd9653ccd539741b555fb0a46b61558b301d4110412b5bc28b5e3ea6cb5
member=./usr/lib/python3/dist-packages/skimage/data/astronaut.png

if [ $# -ne 1 ]; then
  echo "usage: $0 <target.png>" >&2
  exit 2
fi
target=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download python3-skimage >&2)
deb=$(ls "$work"/python3-skimage_*.deb)
dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$work" "$member"
echo "$expected_sha256  $work/$member" | sha256sum --check --quiet
cp "$work/$member" "$target"
echo "fetch-astronaut: $target" >&2
