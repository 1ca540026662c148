#!/usr/bin/env bash
# Installs what is missing, builds Varnelle and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure-packages.sh

build_dir=build
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j"$(nproc)"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
