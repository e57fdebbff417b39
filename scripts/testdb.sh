#!/usr/bin/env bash
# A throwaway MariaDB server for the database tests.
#
#   scripts/testdb.sh start <folder>   starts a server whose data, socket, logs
#                                      and process id live in <folder>, and
#                                      prints the shell `export` lines that
#                                      tell the tests where it listens
#   scripts/testdb.sh stop [<folder>]  stops it by its process id (the folder
#                                      defaults to $STUDIO_TEST_DB_DIR)
#
# Use: eval "$(scripts/testdb.sh start /tmp/somewhere)". Only the export lines
# go to standard output; everything else goes to the error stream. The server
# reads no option files (--no-defaults), listens on its own socket and on a
# free loopback port, talks utf8mb4 with a case-insensitive collation and
# accepts packets large enough for frame photographs. Two accounts are made
# with random passwords: an administrator that creates one database per test
# program, and a test user with every right on the databases named
# studio_test_<something>.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
say_prefix=testdb
# shellcheck source=lib/mariadb.sh
. "$here/lib/mariadb.sh"

port_in_use() {
  ss -Htln "sport = :$1" 2>/dev/null | grep -q . && return 0
  # Fallback without ss: the kernel's listening sockets (state 0A), port in hex.
  grep -qi "$(printf ':%04X 00000000:0000 0A' "$1")" /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

free_port() {
  local port tries=0
  while [ $tries -lt 200 ]; do
    port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
    if ! port_in_use "$port"; then echo "$port"; return 0; fi
    tries=$((tries + 1))
  done
  return 1
}

start() {
  [ $# -eq 1 ] || { say "usage: $0 start <folder>"; exit 2; }
  dir=$(server_folder "$1") || exit 1
  if server_running "$dir"; then say "a server is already running for $dir"; exit 1; fi
  install_data "$dir" || exit 1

  local attempt port started=0
  for attempt in 1 2 3; do
    port=$(free_port) || { say "no free port found"; exit 1; }
    say "starting on 127.0.0.1:$port (attempt $attempt)"
    if launch_server "$dir" --port="$port" --bind-address=127.0.0.1 \
         --innodb-flush-log-at-trx-commit=0 --skip-innodb-doublewrite --max-connections=500; then
      started=1; break
    fi
  done
  [ $started -eq 1 ] || exit 1
  # The server has written its own pid file; stop reads it and checks that
  # the process is a database server before it signals it.

  local admin_pw test_pw
  admin_pw=$(random_password)
  test_pw=$(random_password)
  # The statements go in on standard input: no password on a command line.
  root_sql_in "$dir" <<SQL || { say "creating the test accounts failed"; stop_dir "$dir"; exit 1; }
    CREATE USER 'studio_admin'@'localhost' IDENTIFIED BY '$admin_pw';
    CREATE USER 'studio_admin'@'127.0.0.1' IDENTIFIED BY '$admin_pw';
    GRANT ALL PRIVILEGES ON *.* TO 'studio_admin'@'localhost' WITH GRANT OPTION;
    GRANT ALL PRIVILEGES ON *.* TO 'studio_admin'@'127.0.0.1' WITH GRANT OPTION;
    CREATE USER 'studio_test'@'localhost' IDENTIFIED BY '$test_pw';
    CREATE USER 'studio_test'@'127.0.0.1' IDENTIFIED BY '$test_pw';
    GRANT ALL PRIVILEGES ON \`studio\\_test\\_%\`.* TO 'studio_test'@'localhost';
    GRANT ALL PRIVILEGES ON \`studio\\_test\\_%\`.* TO 'studio_test'@'127.0.0.1';
    FLUSH PRIVILEGES;
SQL

  cat <<EOF
export STUDIO_TEST_DB_DIR='$dir'
export STUDIO_TEST_DB_SOCKET='$dir/mysqld.sock'
export STUDIO_TEST_DB_HOST='127.0.0.1'
export STUDIO_TEST_DB_PORT='$port'
export STUDIO_TEST_DB_USER='studio_test'
export STUDIO_TEST_DB_PASSWORD='$test_pw'
export STUDIO_TEST_DB_ADMIN_USER='studio_admin'
export STUDIO_TEST_DB_ADMIN_PASSWORD='$admin_pw'
EOF
}

case "${1:-}" in
  start) shift; start "$@" ;;
  stop)
    shift
    target=${1:-${STUDIO_TEST_DB_DIR:-}}
    [ -n "$target" ] || { say "usage: $0 stop <folder> (or set STUDIO_TEST_DB_DIR)"; exit 2; }
    stop_dir "$target" ;;
  *) say "usage: $0 start <folder> | stop [<folder>]"; exit 2 ;;
esac
