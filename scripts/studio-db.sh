#!/usr/bin/env bash
# The studio's local MariaDB server, kept in one folder between runs:
#
#   scripts/studio-db.sh start <folder>   starts the server unless it runs;
#                                         the data folder is made on the
#                                         first start and kept afterwards
#   scripts/studio-db.sh stop <folder>    stops it by its process id
#
# The server listens on its socket <folder>/mysqld.sock only
# (--skip-networking). Its root has no password and is reached over that
# socket, which only the folder's owner can open (the folder has mode 700).
# ./studio.sh uses this script, and the program's settings name it (through
# a small start program in the installation's bin folder) as the local
# server's start program, so that the program revives a server that went
# down.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
say_prefix=studio-db
# shellcheck source=lib/mariadb.sh
. "$here/lib/mariadb.sh"

start() {
  [ $# -eq 1 ] || { say "usage: $0 start <folder>"; exit 2; }
  local dir
  dir=$(server_folder "$1") || exit 1
  if server_running "$dir"; then say "the server of $dir runs already"; return 0; fi
  if [ ! -d "$dir/data/mysql" ]; then install_data "$dir" || exit 1; fi
  say "starting the server of $dir"
  launch_server "$dir" --skip-networking || exit 1
}

case "${1:-}" in
  start) shift; start "$@" ;;
  stop)
    shift
    [ $# -eq 1 ] || { say "usage: $0 stop <folder>"; exit 2; }
    stop_dir "$1" ;;
  *) say "usage: $0 start <folder> | stop <folder>"; exit 2 ;;
esac
