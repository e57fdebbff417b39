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

say() { echo "testdb: $*" >&2; }

server_bin() {
  local b
  for b in mariadbd mysqld /usr/sbin/mariadbd /usr/sbin/mysqld; do
    if command -v "$b" >/dev/null 2>&1; then command -v "$b"; return 0; fi
  done
  return 1
}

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

random_password() {
  head -c 18 /dev/urandom | base64 | tr -d '/+=' | head -c 20
}

# Runs SQL as the server's root over the socket.
root_sql() {
  mariadb --no-defaults --protocol=socket --socket="$dir/mysqld.sock" -uroot --batch -e "$1"
}

start() {
  [ $# -eq 1 ] || { say "usage: $0 start <folder>"; exit 2; }
  dir=$1
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  chmod 700 "$dir"
  # A Unix socket path must fit into 108 bytes.
  if [ ${#dir} -gt 90 ]; then say "folder path too long for a socket: $dir"; exit 1; fi
  local bin
  bin=$(server_bin) || { say "no MariaDB server program found (install mariadb-server)"; exit 1; }
  local user_opt=()
  if [ "$(id -u)" -eq 0 ]; then user_opt=(--user=root); fi

  if [ -e "$dir/mysqld.pid" ] && kill -0 "$(cat "$dir/mysqld.pid")" 2>/dev/null; then
    say "a server is already running for $dir"; exit 1
  fi
  rm -rf "$dir/data" "$dir/tmp"
  mkdir -p "$dir/data" "$dir/tmp"

  say "creating the data folder in $dir/data"
  if ! mariadb-install-db --no-defaults --datadir="$dir/data" "${user_opt[@]}" --force \
        --auth-root-authentication-method=normal --skip-test-db \
        >"$dir/install.log" 2>&1; then
    say "mariadb-install-db failed:"; cat "$dir/install.log" >&2; exit 1
  fi

  local attempt port pid
  for attempt in 1 2 3; do
    port=$(free_port) || { say "no free port found"; exit 1; }
    say "starting $bin on 127.0.0.1:$port (attempt $attempt)"
    "$bin" --no-defaults "${user_opt[@]}" \
      --datadir="$dir/data" --tmpdir="$dir/tmp" \
      --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" \
      --port="$port" --bind-address=127.0.0.1 --skip-name-resolve \
      --log-error="$dir/error.log" --skip-log-bin \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
      --max-allowed-packet=256M \
      --innodb-buffer-pool-size=64M --innodb-log-file-size=16M \
      --innodb-flush-log-at-trx-commit=0 --skip-innodb-doublewrite \
      --max-connections=500 \
      </dev/null >>"$dir/server.out" 2>&1 &
    pid=$!
    local waited=0
    while [ $waited -lt 300 ]; do
      if ! kill -0 "$pid" 2>/dev/null; then break; fi
      if [ -S "$dir/mysqld.sock" ] && root_sql "SELECT 1" >/dev/null 2>&1; then
        break
      fi
      sleep 0.1; waited=$((waited + 1))
    done
    if kill -0 "$pid" 2>/dev/null && root_sql "SELECT 1" >/dev/null 2>&1; then
      break
    fi
    say "the server did not come up:"; tail -n 20 "$dir/error.log" >&2 || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
  done
  [ -n "$pid" ] || exit 1
  # The server has written its own pid file; stop reads it and checks that
  # the process is a database server before it signals it.

  local admin_pw test_pw
  admin_pw=$(random_password)
  test_pw=$(random_password)
  root_sql "
    CREATE USER 'studio_admin'@'localhost' IDENTIFIED BY '$admin_pw';
    CREATE USER 'studio_admin'@'127.0.0.1' IDENTIFIED BY '$admin_pw';
    GRANT ALL PRIVILEGES ON *.* TO 'studio_admin'@'localhost' WITH GRANT OPTION;
    GRANT ALL PRIVILEGES ON *.* TO 'studio_admin'@'127.0.0.1' WITH GRANT OPTION;
    CREATE USER 'studio_test'@'localhost' IDENTIFIED BY '$test_pw';
    CREATE USER 'studio_test'@'127.0.0.1' IDENTIFIED BY '$test_pw';
    GRANT ALL PRIVILEGES ON \`studio\\_test\\_%\`.* TO 'studio_test'@'localhost';
    GRANT ALL PRIVILEGES ON \`studio\\_test\\_%\`.* TO 'studio_test'@'127.0.0.1';
    FLUSH PRIVILEGES;" || { say "creating the test accounts failed"; stop_dir "$dir"; exit 1; }
  say "server ready (pid $pid)"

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

stop_dir() {
  local dir=$1 pid exe waited=0
  [ -f "$dir/mysqld.pid" ] || { say "no server recorded in $dir"; return 0; }
  pid=$(cat "$dir/mysqld.pid")
  [[ "$pid" =~ ^[0-9]+$ ]] || { say "bad pid file in $dir"; return 1; }
  if ! kill -0 "$pid" 2>/dev/null; then say "server $pid is not running"; rm -f "$dir/mysqld.pid"; return 0; fi
  exe=$(readlink "/proc/$pid/exe" 2>/dev/null || true)
  case "$exe" in
    *mariadbd*|*mysqld*) ;;
    *) say "process $pid is not a database server ($exe); left alone"; return 1 ;;
  esac
  kill -TERM "$pid"
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 300 ]; do sleep 0.1; waited=$((waited + 1)); done
  if kill -0 "$pid" 2>/dev/null; then say "server $pid ignored TERM; killing it"; kill -KILL "$pid" || true; fi
  rm -f "$dir/mysqld.pid"
  say "server $pid stopped"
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
