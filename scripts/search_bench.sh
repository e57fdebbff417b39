#!/usr/bin/env bash
# The frame search on a catalogue of N frames:
#
#   scripts/search_bench.sh N [benchmark options]
#
# Builds the search benchmark in a Release tree, starts a throwaway MariaDB
# server (scripts/testdb.sh; its InnoDB buffer pool of 64 MB is far smaller
# than a catalogue of photos), makes the catalogue tables from
# resources/schema and fills them with N frames (1.1 N products, photos of
# 100 to 200 KB). Then it walks every page of the stock, product-number and
# similarity orders, and fails when a page repeats or loses a frame; and it
# times pages by stock, by product number, by chance and by similarity,
# colour variants and similar frames (one page of 12 each; the times are
# those of the whole search as the program runs it: statement, answer and
# records). The server is stopped and its folder removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ]; then
  echo "usage: scripts/search_bench.sh N [benchmark options]" >&2
  exit 2
fi
frames=$1
shift

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTUDIO_SANITIZE=OFF -DSTUDIO_TESTS=OFF -DSTUDIO_BENCH=ON >/dev/null
cmake --build "$build" -j4 --target frame_search_bench >/dev/null

dir=$(mktemp -d /tmp/studio-search-bench.XXXXXX)
cleanup() {
  scripts/testdb.sh stop "$dir/db" >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT
eval "$(scripts/testdb.sh start "$dir/db")"

export STUDIO_BENCH_DATABASE=studio_test_search_bench
admin() {
  mariadb --no-defaults --socket="$STUDIO_TEST_DB_SOCKET" --user="$STUDIO_TEST_DB_ADMIN_USER" \
    --password="$STUDIO_TEST_DB_ADMIN_PASSWORD" "$@"
}
admin -e "CREATE DATABASE $STUDIO_BENCH_DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"
for table in hersteller kollektion modell produkt zusatzinfo bildarchiv produkt_suche; do
  admin "$STUDIO_BENCH_DATABASE" <"resources/schema/$table.sql"
done

echo "filling $frames frames ..." >&2
start=$(date +%s)
"$build/bench/frame_search_bench" --fill "$frames"
for table in modell produkt zusatzinfo produkt_suche; do admin "$STUDIO_BENCH_DATABASE" -e "ANALYZE TABLE $table" >/dev/null; done
echo "filled in $(( $(date +%s) - start )) s;" \
  "$(admin -N -e "SELECT ROUND(SUM(data_length + index_length) / 1048576) FROM information_schema.tables \
     WHERE table_schema='$STUDIO_BENCH_DATABASE'") MB of tables," \
  "buffer pool $(admin -N -e 'SELECT @@innodb_buffer_pool_size DIV 1048576') MB" >&2

"$build/bench/frame_search_bench" --benchmark_min_time=0.5 "$@"
