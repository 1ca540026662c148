#!/usr/bin/env bash
# Measures the page for any browser in headless Chromium and prints the
# figures (a benchmark, not a test): the one file's size (goal: at most
# 2 MB), from opening it to the first result shown (goal: at most 1 s, the
# median of RUNS openings, default 7) and from a keystroke to the updated
# table and picture (goal: a median of at most 30 ms over 60 keystrokes),
# and a 1,000,000-row batch file written, beside varnelle-cli batch (goal:
# at most 3 times its time), with peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh emscripten python3-fonttools chromium chromium-driver python3-selenium >&2
page=$(web/build.sh)
if [ ! -x build/cli/varnelle-cli ]; then
    cmake -S . -B build >&2
    cmake --build build -j"$(nproc)" --target varnelle-cli >&2
fi
exec /usr/bin/python3 bench/web_page.py "$page" "${RUNS:-7}" build/cli/varnelle-cli
