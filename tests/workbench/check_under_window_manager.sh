#!/usr/bin/env bash
# Runs a widget test where the workbench meets a real desktop's window
# manager: an X display of 800 × 600 (Xvfb) managed by openbox, the test on
# Qt's xcb platform. A window manager answers the window's own size requests
# with configure events of its own, which the offscreen platform never sends.
# Usage: check_under_window_manager.sh <test program> [arguments...]
set -euo pipefail
scratch=$(mktemp -d)
xvfb=
manager=
finish() {
    [ -z "$manager" ] || kill "$manager" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap finish EXIT

# A display number nothing else uses, well away from xvfb-run -a's :99 upward,
# chosen and taken under the same machine-wide lock as the start test's, so
# that another run on this machine cannot take the same number meanwhile.
exec 9>"${TMPDIR:-/tmp}/varnelle-test-displays.lock"
flock 9
n=3093
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
    n=$((n + 1))
done
# -noreset: the server would otherwise reset as each check below leaves it,
# and the next client to connect could land in the reset.
Xvfb ":$n" -screen 0 800x600x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 9>&- &
xvfb=$!
export DISPLAY=":$n"
# Up when it answers; a display that never does fails here, not in the test.
for ((tries = 0; tries < 100; tries++)); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || {
    echo "Xvfb did not start on :$n:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
}
exec 9>&- # the display is taken: the next run may choose its own
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
manager=$!
# Managing once it has named itself on the root window.
supporting=
for ((tries = 0; tries < 100; tries++)); do
    supporting=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true)
    [[ $supporting == *"window id"* ]] && break
    sleep 0.1
done
if [[ $supporting != *"window id"* ]]; then
    echo "openbox did not start on :$n:" >&2
    cat "$scratch/openbox.log" >&2
    exit 1
fi
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch" "$@"
