#!/usr/bin/env bash
# Builds the page: the analysis library compiled to WebAssembly with Debian's
# emscripten, packed with the page's script, styles and font into one HTML
# file that needs nothing else. Prints the file's path.
#   web/build.sh [emscripten build folder] [page]
# By default build-web beside the sources, and the page at build/web/varnelle.html.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$project/build-web}
page=${2:-$project/build/web/varnelle.html}
# Debian's emscripten finds its JavaScript optimiser's modules only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Through ccache where it is installed, as the native builds are.
if command -v ccache >/dev/null 2>&1; then
    export EM_COMPILER_WRAPPER=ccache CCACHE_BASEDIR="$project" CCACHE_NOHASHDIR=1
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    emcmake cmake -S "$project" -B "$build" -DCMAKE_BUILD_TYPE=Release >&2
fi
cmake --build "$build" -j"$(nproc)" --target varnelle-page >&2
mkdir -p "$(dirname "$page")"
cp "$build/web/varnelle.html" "$page"
echo "$page"
