#!/usr/bin/env bash
# Installs what is missing, builds Varnelle and runs every test:
#   1. the tests, on the normal build;
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. a bounded fuzz run of the calculation (FUZZ_SECONDS, default 60);
#   4. the static checks (clang-format, clang-tidy, cppcheck).
# VARNELLE_QUICK=1 runs the first stage only.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
stage() { printf '\n=== %s ===\n' "$*"; }

scripts/ensure-packages.sh
if [ -z "${VARNELLE_QUICK:-}" ]; then
    scripts/ensure-packages.sh --optional clang libclang-rt-14-dev clang-format clang-tidy cppcheck libbenchmark-dev
fi

stage "Build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

if [ -n "${VARNELLE_QUICK:-}" ]; then
    exit 0
fi

stage "Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVARNELLE_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

stage "Fuzzing the calculation run"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

stage "Static checks"
scripts/static-checks.sh build
