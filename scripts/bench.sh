#!/usr/bin/env bash
# Builds optimised and runs the benchmarks (Google Benchmark). Arguments go
# to the benchmark program, e.g. scripts/bench.sh --benchmark_filter=Store.
# Every run (and --benchmark_filter=Summary alone) prints the battle's table:
# the ratio to the flat reference loop at k = 1, 8, 32, 128 and for the storm,
# the storm's early and late frames, the fitted exponents and the allocations.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/lib/common.sh
jobs=$(rotorfall_jobs)
cmake -S . -B build-bench -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DROTORFALL_TESTS=OFF >/dev/null
cmake --build build-bench -j "$jobs" --target rotorfall_bench
exec build-bench/bench/rotorfall_bench "$@"
