#!/usr/bin/env bash
# Builds the benchmark suite (build/ or $BUILD_DIR, optimised with debug information) and runs it.
# Arguments go to Google Benchmark, e.g. --benchmark_filter=Building or --benchmark_format=json.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
cmake -S . -B "$dir" -DLUMRA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target lumra_bench addons
exec "$dir/bench/lumra_bench" "$@"
