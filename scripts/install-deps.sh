#!/usr/bin/env bash
# Installs the Debian packages that the program, its tests, its benchmarks and
# its demo need. Only missing packages are installed; nothing is downloaded
# from anywhere but Debian's own package archive.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake pkg-config clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libopencv-imgproc-dev
  # libraries the program links
  libfox-1.6-dev libmariadb-dev libjpeg-dev libpng-dev zlib1g-dev
  libsane-dev libasound2-dev
  # database server for the demo and the tests
  mariadb-server mariadb-client
  # camera test device, display for GUI tests, tools for the demo and tests
  sane-utils libsane1 xvfb xauth xdotool imagemagick espeak-ng fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages are present."
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run as root (or install them with apt-get) and try again." >&2
  exit 1
fi

echo "install-deps: installing ${#missing[@]} missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# Do not let the package scripts start the system's database service: the
# tests and the demo start their own server in a folder of their own.
policy=/usr/sbin/policy-rc.d
made_policy=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' > "$policy"; chmod +x "$policy"; made_policy=1
fi
trap '[ "$made_policy" = 1 ] && rm -f "$policy"' EXIT
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done."
