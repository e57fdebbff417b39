#!/usr/bin/env bash
# Measures the program's start-up: from launch to its main window on the
# screen, a few times in a row (the first run warms the caches). Uses what
# ./studio.sh made (build/studio: release build, installation, local server
# and settings) and the display of the environment (under xvfb-run without
# one). Sound goes to the null output, where each prompt still takes its own
# time; the start-up speaks the intro prompt to its end before the window
# shows, so its length is printed beside the times.
#
#   scripts/startup-time.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/studio
inst=$build/installation
db=$build/db
runs=${1:-3}
[ -n "${DISPLAY:-}" ] || { echo "startup-time: no display" >&2; exit 1; }
[ -f "$inst/bin/vexa.ini" ] || { echo "startup-time: run ./studio.sh first" >&2; exit 1; }
close=$root/build/test/tests/end_to_end/close_window
[ -x "$close" ] || { echo "startup-time: build close_window first (./test.sh)" >&2; exit 1; }

"$root/scripts/studio-db.sh" start "$db"
trap '"$root/scripts/studio-db.sh" stop "$db" || true' EXIT

intro=$inst/German/audios/00_intro.wav
seconds=$(python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); print(f"{w.getnframes() / w.getframerate():.2f}")' "$intro")
echo "intro prompt: $seconds s"
for run in $(seq 1 "$runs"); do
  start=$(date +%s.%N)
  (cd "$inst/bin" && STUDIO_AUDIO=null MYSQL_UNIX_PORT=$db/mysqld.sock exec ./morvek_studio) >/dev/null 2>&1 &
  pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "präsentiert" | head -n 1)
  shown=$(date +%s.%N)
  awk -v run="$run" -v a="$start" -v b="$shown" -v p="$seconds" \
    'BEGIN { printf "run %d: window after %.2f s, %.2f s without the intro prompt\n", run, b - a, b - a - p }'
  "$close" "$window"
  wait "$pid" || true
done
