#!/usr/bin/env bash
# Starts a window program as a user would where it has no display to show
# its window on: with none set, and with DISPLAY or WAYLAND_DISPLAY set to
# one on which nothing answers (as over ssh once the connection that
# forwarded the display has closed). Each time it must say so plainly,
# naming the variable and its value, and exit with status 1, never abort in
# Qt. Where xvfb-run is installed, it must also start, every time, on a
# display that answers, and say nothing there.
# Usage: check_display_start.sh <program>
set -u
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"

# The display numbers below are free when looked at, not claimed: another run
# of this test on the same machine (a second build's ctest) would look at the
# same numbers and start its Xvfb on the one this run is about to take. One
# run at a time per machine, the lock held until this script ends.
exec 9>"${TMPDIR:-/tmp}/varnelle-test-displays.lock"
flock 9
passed=0
failed=0

# A display number that nothing serves: no X socket for it, on disk or in
# the abstract namespace, and no TCP port 6000 + n listening.
n=4093
while [ -e "/tmp/.X11-unix/X$n" ] || grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null ||
    (exec 3<>"/dev/tcp/127.0.0.1/$((6000 + n))") 2>/dev/null; do
    n=$((n + 1))
done

# expect <case> <status> <pattern in its standard error>... -- <environment and command>
# A pattern of "(nothing)" means that it must say nothing at all.
expect() {
    local name=$1 status=$2
    shift 2
    local patterns=()
    while [ "$1" != -- ]; do
        patterns+=("$1")
        shift
    done
    shift
    local actual=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$scratch" \
        XDG_CONFIG_HOME="$scratch/config" "$@" >"$scratch/out" 2>"$scratch/err" </dev/null || actual=$?
    local problems=()
    [ "$actual" -eq "$status" ] || problems+=("exit status $actual, not $status")
    for pattern in "${patterns[@]}"; do
        if [ "$pattern" = "(nothing)" ]; then
            [ -s "$scratch/err" ] && problems+=("it said something")
        else
            grep -qF -- "$pattern" "$scratch/err" || problems+=("no \"$pattern\" in what it said")
        fi
    done
    if grep -qE "Reinstalling|could not connect|Could not (find|load)" "$scratch/err"; then
        problems+=("Qt's own complaint")
    fi
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        echo "FAILED: $name: $(printf '%s; ' "${problems[@]}")"
        sed 's/^/    /' "$scratch/err"
        failed=$((failed + 1))
    fi
}

# Another free number for the Xvfb this script starts itself, well away from
# the :99 upward that other programs' xvfb-run -a takes.
free=$((n + 1))
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do
    free=$((free + 1))
done

nothing=varnelle-nothing-here
expect "no display at all" 1 "No graphical session was found" "xvfb-run $program" -- "$program"
expect "DISPLAY=:$n, no X server" 1 "DISPLAY is \":$n\", but no X server" "xvfb-run $program" -- \
    DISPLAY=":$n" "$program"
expect "DISPLAY=localhost:$n.0, as over ssh after the connection has closed" 1 \
    "DISPLAY is \"localhost:$n.0\", but no X server" -- DISPLAY="localhost:$n.0" "$program"
expect "WAYLAND_DISPLAY=$nothing, no compositor" 1 \
    "WAYLAND_DISPLAY is \"$nothing\", but no Wayland compositor answers at $scratch/$nothing" -- \
    WAYLAND_DISPLAY="$nothing" "$program"
expect "both set, neither answering" 1 "DISPLAY is \":$n\"" "WAYLAND_DISPLAY is \"$nothing\"" -- \
    DISPLAY=":$n" WAYLAND_DISPLAY="$nothing" "$program"
expect "DISPLAY that is not a display's name" 1 "DISPLAY is \"nonsense\", which is not the name of a display" -- \
    DISPLAY=nonsense "$program"
if command -v xvfb-run >/dev/null 2>&1; then
    # Started again and again as its own advice says, `xvfb-run program`: on
    # a display of its own with no other client, which resets as its last
    # client leaves. A program whose display check let go of the display
    # before Qt connected would find it resetting, now and then, and abort.
    # VARNELLE_QUIT_WHEN_SHOWN ends each start, with status 0, once the window
    # is up; nothing may be said. No start is tried again.
    starts=${VARNELLE_DISPLAY_STARTS:-20}
    for ((start = 1; start <= starts; start++)); do
        expect "a display that answers (Xvfb on :$free, start $start of $starts)" 0 "(nothing)" -- \
            VARNELLE_QUIT_WHEN_SHOWN=1 xvfb-run -n "$free" -s "-screen 0 1280x1024x24" timeout 60 "$program"
        free=$((free + 1))
        while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do
            free=$((free + 1))
        done
    done
else
    echo "xvfb-run not found: the start on a display that answers is not tried"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
