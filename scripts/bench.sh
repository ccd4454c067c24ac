#!/usr/bin/env bash
# Builds optimised and runs the benchmarks (Google Benchmark). Arguments go
# to the benchmark program, e.g. scripts/bench.sh --benchmark_filter=Store
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/lib/common.sh
jobs=$(rotorfall_jobs)
cmake -S . -B build-bench -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DROTORFALL_TESTS=OFF >/dev/null
cmake --build build-bench -j "$jobs" --target rotorfall_bench
exec build-bench/bench/rotorfall_bench "$@"
