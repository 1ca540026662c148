#!/usr/bin/env bash
# Installs the Debian or Ubuntu packages that building, running and testing
# Varnelle need, if any are missing.
#   scripts/ensure-packages.sh [package...]             the base set and these; fails if any cannot be had
#   scripts/ensure-packages.sh --optional package...    only these, each if the archive has it
set -euo pipefail

optional=false
if [ "${1:-}" = "--optional" ]; then
    optional=true
    shift
    packages=("$@")
else
    packages=(
        cmake g++ make pkg-config
        qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev libxcb1-dev
        qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
        libboost-dev libcli11-dev libfmt-dev
        qt6-wayland # the programs' own windows on a Wayland desktop, not XWayland's
        fonts-liberation fonts-dejavu-core locales-all # a proportional sans-serif on a minimal system
        desktop-file-utils appstream
        "$@"
    )
fi

# The status is read whole, then matched: grep -q on a pipe may leave before
# dpkg-query has written all, which under pipefail fails by timing alone.
installed() {
    local status
    status=$(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null) || return 1
    grep -qx 'install ok installed' <<<"$status"
}

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "Please run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
    $optional && exit 0
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
echo "Installing missing packages: ${missing[*]}"
apt_get=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300) # wait for another install to finish
"${apt_get[@]}" update -q
if ! $optional; then
    "${apt_get[@]}" install -y -q --no-install-recommends "${missing[@]}"
elif ! "${apt_get[@]}" install -y -q --no-install-recommends "${missing[@]}"; then
    # One of them is not to be had here: each on its own, so that the rest are still installed.
    for package in "${missing[@]}"; do
        "${apt_get[@]}" install -y -q --no-install-recommends "$package" ||
            echo "Package $package is not available here; the checks that need it are skipped." >&2
    done
fi
