#!/usr/bin/env bash
# Builds the Debian package build-deb/varnelle_<version>_amd64.deb.
# Install it with: sudo apt-get install ./build-deb/varnelle_*.deb
#   scripts/package-deb.sh               builds the programs anew (Release)
#   scripts/package-deb.sh --from build  packs the programs of a build the
#                                        tests have run on, with its flags
set -euo pipefail
cd "$(dirname "$0")/.."
from=
if [ "${1:-}" = --from ]; then
    from=${2:?"--from needs a build folder"}
fi
scripts/ensure-packages.sh dpkg-dev file
# The page for any browser goes in too where emscripten can build it.
page=
if command -v emcc >/dev/null 2>&1; then
    page=$(web/build.sh "$PWD/build-web" "$PWD/build-deb/web/varnelle.html") || {
        echo "The page could not be built; the package is built without it." >&2
        page=
    }
else
    echo "emscripten is not installed; the package is built without the page for the browser." >&2
fi
mkdir -p build-deb
if [ -n "$from" ]; then
    # Only the page's path changes; the objects are the ones tested.
    cmake -S . -B "$from" -DVARNELLE_WEB_PAGE="$page"
    cmake --build "$from" -j"$(nproc)"
    (cd "$from" && cpack -G DEB -B "$OLDPWD/build-deb")
    cmake -S . -B "$from" -DVARNELLE_WEB_PAGE= >/dev/null # as the tests had it
else
    cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVARNELLE_WEB_PAGE="$page"
    cmake --build build-deb -j"$(nproc)"
    (cd build-deb && cpack -G DEB)
fi
