#!/usr/bin/env bash
# Renders the screenshots in docs/ with Qt's offscreen platform; no display needed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target render_screenshots
QT_QPA_PLATFORM=offscreen build/tools/render_screenshots docs
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 build/tools/render_screenshots docs
