#!/usr/bin/env bash
# Runs one window test program on a virtual screen of its own. Window tests
# run side by side, and several of them read pixels back from the screen:
# on a shared screen another test's window can lie over the one being read.
# Xvfb picks a free display number itself (-displayfd), so parallel starts
# never race for one. STUDIO_TEST_SCREEN gives the screen's size and depth
# (1280x1024x24 when unset), for tests of what a smaller screen shows.
set -u
screen=${STUDIO_TEST_SCREEN:-1280x1024x24}
dir=$(mktemp -d "${TMPDIR:-/tmp}/studio-display.XXXXXX")
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
cleanup() { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "own_display: Xvfb did not start" >&2
  cat "$dir/log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
"$@"
