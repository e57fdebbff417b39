#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test: the plain ones without a
# display, the database ones against a throwaway MariaDB server, the window
# ones under Xvfb. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
build=$root/build/test
jobs=$(nproc)

echo "== dependencies"
scripts/install-deps.sh

echo "== configure"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTUDIO_SANITIZE=ON >/dev/null

echo "== build"
cmake --build "$build" -j "$jobs" 2>&1 | grep -E -v '^\[ *[0-9]+%\]|^-- ' || true
cmake --build "$build" -j "$jobs" >/dev/null  # fails the run when the build failed

# The toolkit and the tests keep their own files under HOME: give them a
# private one, removed at the end together with the test database.
scratch=$(mktemp -d /tmp/studio-test.XXXXXX)
cleanup() {
  if [ -n "${STUDIO_TEST_DB_DIR:-}" ] && [ -x "$root/scripts/testdb.sh" ]; then "$root/scripts/testdb.sh" stop || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
export HOME=$scratch/home
mkdir -p "$HOME"

if [ -x scripts/testdb.sh ]; then
  echo "== test database"
  # Prints the variables that tell the tests where the server listens. Under
  # continuous integration a server that does not come up fails the run;
  # elsewhere the database tests then report themselves skipped.
  if db_env=$(scripts/testdb.sh start "$scratch/db"); then
    eval "$db_env"
  elif [ "${CI:-}" = true ]; then
    echo "test.sh: the test database server did not start" >&2
    exit 1
  else
    echo "test.sh: no test database server; the database tests will be skipped" >&2
  fi
fi

status=0
cd "$build"
echo "== tests without a display"
env -u DISPLAY ctest --output-on-failure -j "$jobs" -LE x11 || status=1
echo "== tests with a display (each on its own Xvfb screen)"
ctest --output-on-failure -j "$jobs" -L x11 || status=1
echo "== the whole program (Xvfb, test database, demo catalogue)"
if [ -n "${STUDIO_TEST_DB_SOCKET:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "$root/tests/end_to_end/studio_end_to_end.sh" "$build" || status=1
else
  echo "test.sh: no test database server; the end-to-end run is skipped" >&2
  [ "${CI:-}" = true ] && status=1
fi

exit $status
