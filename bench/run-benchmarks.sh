#!/usr/bin/env bash
# Times runCalculation in both modes and NormalInverse with Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh libbenchmark-dev
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target bench_calculation
build-bench/bench/bench_calculation "$@"
