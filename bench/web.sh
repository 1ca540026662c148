#!/usr/bin/env bash
# Measures the page for any browser in headless Chromium and prints the
# figures (a benchmark, not a test): the one file's size (goal: at most
# 2 MB), from opening it to the first result shown (goal: at most 1 s, the
# median of RUNS openings, default 7) and from a keystroke to the updated
# table and picture (goal: a median of at most 30 ms over 60 keystrokes).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh emscripten python3-fonttools chromium chromium-driver python3-selenium >&2
page=$(web/build.sh)
exec /usr/bin/python3 bench/web_page.py "$page" "${RUNS:-7}"
