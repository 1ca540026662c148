#!/usr/bin/env bash
# Builds the Debian package and checks it with Debian's own checker, lintian:
# no errors and no warnings (informational tags may stay).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh lintian
mkdir -p build-deb
# The build's progress as it goes; all it says in build-deb/package.log.
echo "building the package${1:+ from $2}"
if ! scripts/package-deb.sh "$@" 2>&1 | tee build-deb/package.log |
    { grep --line-buffered -E '^\[ *[0-9]+%\] (Building|Linking)|^CPack: Create package' || true; }; then
    tail -n 40 build-deb/package.log
    exit 1
fi
packages=(build-deb/varnelle_*.deb)
package=${packages[0]}
if [ ! -f "$package" ]; then
    echo "The package build made no build-deb/varnelle_*.deb." >&2
    exit 1
fi

# What a minimal system needs beside the programs: a proportional
# sans-serif face, and Qt's Wayland support for a Wayland desktop. The
# fields are read whole before they are matched: a grep -q reading from
# dpkg-deb could leave at the first match, and dpkg-deb then die of SIGPIPE
# writing the second field, failing the pipeline though the field is there.
fields=$(dpkg-deb --field "$package" Depends Recommends)
for field in "Depends: .*fonts-dejavu-core" "Recommends: .*qt6-wayland"; do
    if ! grep -qE "^$field" <<<"$fields"; then
        echo "$(basename "$package") lacks ${field%%:*} ${field##*\*}" >&2
        exit 1
    fi
done
echo "checking $(basename "$package") with lintian"
status=0
report=$(lintian --fail-on error,warning "$package" 2>&1) || status=$?
# lintian notes when it runs as root; the check itself is the same.
grep -v "running with root privileges" <<<"$report" || true
if [ "$status" -ne 0 ]; then
    echo "lintian: $(basename "$package") has errors or warnings" >&2
    exit 1
fi
echo "lintian: $(basename "$package") has no errors or warnings"
