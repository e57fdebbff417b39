#!/usr/bin/env bash
# The whole program once, as a user starts and ends it:
#
#   tests/end_to_end/studio_end_to_end.sh <build folder>
#
# Needs a display (./test.sh runs it under Xvfb) and the throwaway server
# of scripts/testdb.sh (its variables in the environment). A copy of the
# staged installation gets a settings file for the test user and the
# database studio_test_end_to_end, which is filled with every table, a demo
# catalogue and nothing else. The program is started from its bin folder
# with the null sound output and a request log; once its window is there and
# has been drawn, a screenshot is kept in <build folder>/end-to-end/ for
# people to look at, and the window is closed as by its close box. The run
# passes when the program ends with 0, the log holds the intro prompt and
# the goodbye prompt, and no exception trace was left in the start folder.
set -euo pipefail
build=$(cd "${1:?usage: studio_end_to_end.sh <build folder>}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/lib/mariadb.sh
. "$root/scripts/lib/mariadb.sh"
say() { echo "end-to-end: $*" >&2; }

[ -n "${DISPLAY:-}" ] || { say "no display"; exit 1; }
[ -n "${STUDIO_TEST_DB_SOCKET:-}" ] || { say "no test database server (scripts/testdb.sh)"; exit 1; }

database=studio_test_end_to_end
work=$(mktemp -d /tmp/studio-e2e.XXXXXX)
program_pid=""
cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then kill "$program_pid" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
shots=$build/end-to-end
mkdir -p "$shots"

# The installation with the test server's user; the password goes in on
# standard input only.
cp -r "$build/installation" "$work/inst"
{
  echo "licensee = Optik Ende Zu Ende"
  echo "host = localhost"
  echo "database = $database"
  echo "uid = $STUDIO_TEST_DB_USER"
  printf '%s\n' "$STUDIO_TEST_DB_PASSWORD" | "$build/tools/vexa_pwd"
} >"$work/inst/bin/vexa.ini"

# Every table, then the demo catalogue. The client reads the password from a
# private option file.
(umask 077; printf '[client]\nuser=%s\npassword=%s\nsocket=%s\n' "$STUDIO_TEST_DB_USER" "$STUDIO_TEST_DB_PASSWORD" \
   "$STUDIO_TEST_DB_SOCKET" >"$work/client.cnf")
sql() { mariadb --defaults-extra-file="$work/client.cnf" --protocol=socket --default-character-set=utf8mb4 "$@"; }
echo "DROP DATABASE IF EXISTS $database; CREATE DATABASE $database;" | sql
schema_sql "$root/resources/schema" | sql "$database"
(cd "$work/inst/bin" && "$build/tools/demo_catalogue/demo_catalogue" --frames 12 --database "$database" \
   --schema "$root/resources/schema" >"$work/demo.log" 2>&1) || { say "demo catalogue failed"; cat "$work/demo.log" >&2; exit 1; }

audio_log=$work/audio.log
: >"$audio_log"
say "starting the program"
started=$(date +%s.%N)
(
  cd "$work/inst/bin"
  export STUDIO_AUDIO=null STUDIO_AUDIO_LOG="$audio_log" MYSQL_UNIX_PORT="$STUDIO_TEST_DB_SOCKET"
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  exec ./morvek_studio
) >"$work/program.log" 2>&1 &
program_pid=$!

window=$(timeout 120 xdotool search --sync --onlyvisible --name "präsentiert" | head -n 1) || true
if [ -z "$window" ]; then
  say "the main window did not appear"; cat "$work/program.log" >&2; exit 1
fi
shown=$(date +%s.%N)
say "main window $window shown after $(awk "BEGIN { printf \"%.2f\", $shown - $started }") s"
# Let the first page be drawn, then keep a picture of the screen.
sleep 2
import -window root "$shots/studio.png"
say "screenshot: $shots/studio.png"

"$build/tests/end_to_end/close_window" "$window"
status=0
for _ in $(seq 1 600); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then
  say "the program did not end after its window was closed"; exit 1
fi
wait "$program_pid" || status=$?
program_pid=""
cp "$audio_log" "$shots/audio.log"

failed=0
if [ "$status" -ne 0 ]; then say "the program ended with $status"; cat "$work/program.log" >&2; failed=1; fi
if [ -e "$work/inst/bin/exception_trace.log" ]; then
  say "the program left an exception trace"; cat "$work/inst/bin/exception_trace.log" >&2; failed=1
fi
for prompt in 00_intro.wav 04_msg_bye.wav; do
  if ! grep -q "$prompt" "$audio_log"; then say "$prompt was not played"; failed=1; fi
done
[ $failed -eq 0 ] && say "passed"
exit $failed
