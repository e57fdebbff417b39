#!/usr/bin/env bash
# Builds the benchmarks in a Release tree (no sanitizers) and runs them; for
# each case prints our time, OpenCV's time and the ratio (ours / OpenCV, below
# 1 means we are faster), from the median of several repetitions.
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
trap 'rm -f "$csv"' EXIT
"$build/bench/pixel_kernels_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 --benchmark_format=csv "$@" >"$csv" 2>/dev/null

# Lines look like "rotate 3MP t1 ours/real_time_median",iterations,real_time,cpu_time,ms,...
awk -F, '
  /_median"/ {
    name = $1; gsub(/"/, "", name); sub(/\/real_time_median$/, "", name)
    side = name; sub(/.* /, "", side); key = name; sub(/ [^ ]*$/, "", key)
    time[key, side] = $3
    if (!(key in seen)) { seen[key] = 1; order[++n] = key }
  }
  END {
    printf "%-32s %12s %12s %8s\n", "case", "ours ms", "opencv ms", "ratio"
    for (i = 1; i <= n; ++i) {
      k = order[i]; o = time[k, "ours"]; c = time[k, "opencv"]
      printf "%-32s %12.3f %12.3f %8.2f\n", k, o, c, (c > 0 ? o / c : 0)
    }
  }' "$csv"
