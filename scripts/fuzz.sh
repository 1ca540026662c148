#!/usr/bin/env bash
# Fuzzes the calculation run with libFuzzer for the given number of seconds
# (default 60), starting from the seed corpus in tests/fuzz/corpus. New
# inputs it finds go to build-fuzz/corpus, not into the repository.
# For a long run: scripts/fuzz.sh 3600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ not found (apt-get install clang libclang-rt-14-dev); skipped" >&2
    exit 0
fi
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DVARNELLE_FUZZ=ON -DVARNELLE_BUILD_GUI=OFF \
    -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_calculation_run
mkdir -p build-fuzz/corpus
build-fuzz/tests/fuzz/fuzz_calculation_run -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    build-fuzz/corpus tests/fuzz/corpus 2>&1 | tee build-fuzz/fuzz.log | tail -n 20
