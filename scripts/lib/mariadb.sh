# Shell functions shared by the scripts that run a MariaDB server of their
# own in a folder: the throwaway test server (scripts/testdb.sh) and the
# studio's local server (scripts/studio-db.sh). Sourced, not run. The
# including script sets `say_prefix` for its messages; messages go to the
# error stream.
#
# A server folder holds data/, tmp/, the socket mysqld.sock, the process id
# file mysqld.pid and the logs error.log, server.out and install.log. The
# server reads no option files (--no-defaults); run as root it runs as root
# (--user=root), since the folder belongs to root.

say() { echo "${say_prefix:-mariadb}: $*" >&2; }

server_bin() {
  local b
  for b in mariadbd mysqld /usr/sbin/mariadbd /usr/sbin/mysqld; do
    if command -v "$b" >/dev/null 2>&1; then command -v "$b"; return 0; fi
  done
  return 1
}

random_password() {
  head -c 18 /dev/urandom | base64 | tr -d '/+=' | head -c 20
}

# --user=root when run as root, nothing otherwise (an array named user_opt).
set_user_opt() {
  user_opt=()
  if [ "$(id -u)" -eq 0 ]; then user_opt=(--user=root); fi
}

# Makes <folder> (mode 700) and answers its absolute path; refuses a path
# too long for a Unix socket (108 bytes).
server_folder() {
  local dir=$1
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  chmod 700 "$dir"
  if [ ${#dir} -gt 90 ]; then say "folder path too long for a socket: $dir"; return 1; fi
  echo "$dir"
}

server_running() {
  local dir=$1
  [ -e "$dir/mysqld.pid" ] && kill -0 "$(cat "$dir/mysqld.pid")" 2>/dev/null
}

# The statements of every schema file in <folder> (resources/schema), the
# frame search's table last: its file makes triggers on the catalogue tables
# and fills the table from them, so they must be there first.
schema_sql() {
  local dir=$1 file
  for file in "$dir"/*.sql; do
    [ "${file##*/}" = produkt_suche.sql ] || cat "$file"
  done
  cat "$dir/produkt_suche.sql"
}

# Runs the SQL read from standard input as the server's root over the socket
# (statements never appear on a command line).
root_sql_in() {
  local dir=$1
  mariadb --no-defaults --protocol=socket --socket="$dir/mysqld.sock" -uroot --batch --default-character-set=utf8mb4
}

# A new, empty data folder in <folder>/data.
install_data() {
  local dir=$1
  set_user_opt
  rm -rf "$dir/data" "$dir/tmp"
  mkdir -p "$dir/data" "$dir/tmp"
  say "creating the data folder in $dir/data"
  if ! mariadb-install-db --no-defaults --datadir="$dir/data" "${user_opt[@]}" --force \
        --auth-root-authentication-method=normal --skip-test-db \
        >"$dir/install.log" 2>&1; then
    say "mariadb-install-db failed:"; cat "$dir/install.log" >&2; return 1
  fi
}

# Starts the server on the data folder of <folder> with the further options
# (how it listens) and waits until its root answers; answers 1 when it did
# not come up. The server writes its own process id file.
launch_server() {
  local dir=$1; shift
  local bin pid waited=0
  bin=$(server_bin) || { say "no MariaDB server program found (install mariadb-server)"; return 1; }
  set_user_opt
  mkdir -p "$dir/tmp"
  "$bin" --no-defaults "${user_opt[@]}" \
    --datadir="$dir/data" --tmpdir="$dir/tmp" \
    --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" \
    --skip-name-resolve \
    --log-error="$dir/error.log" --skip-log-bin \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --max-allowed-packet=256M \
    --innodb-buffer-pool-size=64M --innodb-log-file-size=16M \
    "$@" \
    </dev/null >>"$dir/server.out" 2>&1 &
  pid=$!
  while [ $waited -lt 300 ]; do
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    if [ -S "$dir/mysqld.sock" ] && echo "SELECT 1" | root_sql_in "$dir" >/dev/null 2>&1; then
      say "server ready (pid $pid)"
      return 0
    fi
    sleep 0.1; waited=$((waited + 1))
  done
  say "the server did not come up:"; tail -n 20 "$dir/error.log" >&2 || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  return 1
}

# Stops the server of <folder> by its process id, after checking that the
# process is a database server.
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
