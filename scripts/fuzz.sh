#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS seconds (default 60)
# from its seed corpus in fuzz/corpus/<target>/. New inputs go to a scratch
# folder, so the kept corpus stays small. Exits non-zero on any finding;
# crashing inputs are kept under build/fuzz/findings/.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
build=$root/build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON -DSTUDIO_SANITIZE=ON \
  -DSTUDIO_TESTS=OFF -DSTUDIO_BENCH=OFF >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
cmake --build "$build" -j "${FUZZ_JOBS:-4}" --target "${targets[@]}" >/dev/null

findings=$build/findings
mkdir -p "$findings"
scratch=$(mktemp -d /tmp/studio-fuzz.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# Decoders may make pictures of up to 64 million pixels; give such memory
# back soon instead of holding it in the sanitizer's quarantine.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32:allocator_release_to_os_interval_ms=500}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
for target in "${targets[@]}"; do
  echo "== $target for ${seconds}s"
  mkdir -p "$scratch/$target"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=3072 -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$findings/$target-" "$scratch/$target" "fuzz/corpus/$target" >"$scratch/$target.log" 2>&1; then
    status=1
    echo "!! $target found a problem; log follows, inputs in $findings"
    tail -60 "$scratch/$target.log"
  else
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$scratch/$target.log" || true
  fi
done
exit $status
