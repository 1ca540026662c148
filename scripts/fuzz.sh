#!/usr/bin/env bash
# Fuzzes with libFuzzer, each target for the given number of seconds
# (default 45), the two at once: the calculation run, from the seed corpus in
# tests/fuzz/corpus, and varnelle-cli's option parser and batch reader, from
# tests/fuzz/corpus-cli.
#   scripts/fuzz.sh [SECONDS]                 builds the targets in build-fuzz/
#   scripts/fuzz.sh --from FOLDER [SECONDS]   the targets of a build configured
#                                             with clang and -DVARNELLE_FUZZ=ON
#                                             (test.sh's sanitizer build)
# New inputs found go to the build folder, not into the repository.
# For a long run: scripts/fuzz.sh 3600
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
if [ "${1:-}" = --from ]; then
    build=${2:?"--from needs a build folder"}
    shift 2
fi
seconds=${1:-45}

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ not found (apt-get install clang libclang-rt-14-dev); skipped" >&2
    exit 0
fi
if [ "$build" = build-fuzz ]; then
    # Eight sources at a time as one unit, as the sanitizer build compiles them.
    cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DVARNELLE_FUZZ=ON -DVARNELLE_BUILD_GUI=OFF \
        -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" \
        -DCMAKE_UNITY_BUILD=ON >/dev/null
elif ! grep -qx 'VARNELLE_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "fuzz: $build is not a build configured with -DVARNELLE_FUZZ=ON and clang++" >&2
    exit 2
fi
cmake --build "$build" -j"$(nproc)" --target fuzz_calculation_run fuzz_cli

run() {
    local target=$1 seeds=$2
    mkdir -p "$build/corpus-$target"
    echo "fuzzing $target for $seconds s"
    "$build"/tests/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "$build/corpus-$target" "$seeds" >"$build/$target.log" 2>&1 || {
        tail -n 40 "$build/$target.log"
        return 1
    }
    grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units)" "$build/$target.log" | tail -n 2 | sed "s/^/$target: /"
}
# Each target runs on a core of its own, side by side: the time is the one
# asked for, not twice it.
run fuzz_calculation_run tests/fuzz/corpus &
calculation=$!
run fuzz_cli tests/fuzz/corpus-cli &
cli=$!
status=0
wait "$calculation" || status=1
wait "$cli" || status=1
exit $status
