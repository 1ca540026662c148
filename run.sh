#!/usr/bin/env bash
# Installs what is missing, builds one of Varnelle's programs and starts it:
#   ./run.sh                the calculator          (built as build/app/varnelle)
#   ./run.sh workbench      the workbench           (build/workbench/varnelle-workbench)
#   ./run.sh cli ARGS...    varnelle-cli with ARGS  (build/cli/varnelle-cli)
#   ./run.sh web            the page for any browser (build/web/varnelle.html), opened where there is a desktop
# The program runs in the folder this was started from, with its standard
# input and output, and its exit status is this script's. What installing
# and building print goes to standard error, so that `./run.sh cli ... > file`
# holds only the program's output.
set -euo pipefail
project=$(cd "$(dirname "$0")" && pwd)
build=$project/build

usage() {
    sed -n '2,6s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

case "${1:-}" in
"") target=varnelle program=$build/app/varnelle ;;
workbench) target=varnelle-workbench program=$build/workbench/varnelle-workbench ;;
cli) target=varnelle-cli program=$build/cli/varnelle-cli ;;
web) target=web program= ;;
-h | --help) usage ;;
*)
    echo "run.sh: no program called \"$1\"." >&2
    usage
    ;;
esac
if [ $# -gt 0 ]; then
    shift
fi
if [ "$target" != varnelle-cli ] && [ $# -gt 0 ]; then
    echo "run.sh: only cli takes arguments." >&2
    usage
fi

# The page: built with emscripten, its path printed, and opened in the
# desktop's browser where there is a desktop to open it on.
if [ "$target" = web ]; then
    {
        "$project/scripts/ensure-packages.sh" emscripten python3-fonttools
        page=$("$project/web/build.sh")
    } </dev/null >&2
    echo "$page"
    if { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && command -v xdg-open >/dev/null 2>&1; then
        xdg-open "$page" >/dev/null 2>&1 || echo "run.sh: the browser could not be started; open $page in one." >&2
    fi
    exit 0
fi

# Nothing here reads the program's standard input or writes to its output.
{
    "$project/scripts/ensure-packages.sh"
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$project" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$build" -j"$(nproc)" --target "$target"
} </dev/null >&2

# Without a display the window programs say so and how to get a virtual one.
exec "$program" "$@"
