#!/usr/bin/env bash
# Builds the benchmarks in a Release tree (no sanitizers) and runs them; for
# each case prints our time, OpenCV's time and the ratio (ours / OpenCV, below
# 1 means we are faster), each time the fastest of several repetitions.
# Extra arguments go to the benchmark program, e.g. --benchmark_filter=rotate.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTUDIO_SANITIZE=OFF -DSTUDIO_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target pixel_kernels_bench >/dev/null

# Both sides make a fresh result on every call. Keep large blocks in the
# heap for reuse instead of mapping new pages each time: on virtual machines
# a fresh page can cost microseconds, which would swamp the pixel work of
# both sides.
export MALLOC_MMAP_MAX_=0 MALLOC_TRIM_THRESHOLD_=17179869184

csv=$(mktemp /tmp/studio-bench.XXXXXX)
cases=$(mktemp /tmp/studio-bench-cases.XXXXXX)
trap 'rm -f "$csv" "$cases"' EXIT
# The repetitions of all cases run in random order, and each side counts with
# its fastest repetition: a passing slowdown of the machine (common on shared
# virtual machines) only ever adds time, and then falls on some repetitions
# of both sides instead of on all of one side's.
"$build/bench/pixel_kernels_bench" --benchmark_list_tests=true "$@" >"$cases" 2>/dev/null
"$build/bench/pixel_kernels_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 --benchmark_format=csv "$@" >"$csv" 2>/dev/null

# The case list gives the order; its lines look like "rotate 3MP t1 ours".
# Result lines look like "rotate 3MP t1 ours/real_time",iterations,real_time,cpu_time,ms,... once per
# repetition, followed by lines of statistics ("…/real_time_mean" and so on).
awk -F, '
  FNR == NR {
    key = $0; sub(/ [^ ]*$/, "", key)
    if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    next
  }
  /\/real_time"/ {
    name = $1; gsub(/"/, "", name); sub(/\/real_time$/, "", name)
    side = name; sub(/.* /, "", side); key = name; sub(/ [^ ]*$/, "", key)
    if (!((key, side) in time) || $3 < time[key, side]) time[key, side] = $3
  }
  END {
    printf "%-32s %12s %12s %8s\n", "case", "ours ms", "opencv ms", "ratio"
    for (i = 1; i <= n; ++i) {
      k = order[i]; o = time[k, "ours"]; c = time[k, "opencv"]
      printf "%-32s %12.3f %12.3f %8.2f\n", k, o, c, (c > 0 ? o / c : 0)
    }
  }' "$cases" "$csv"
