#!/usr/bin/env bash
# Installs what is missing, builds Varnelle and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure-packages.sh

build_dir=build
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j"$(nproc)" --target varnelle

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found; to try it without one: xvfb-run $build_dir/app/varnelle" >&2
fi
exec "$build_dir/app/varnelle"
