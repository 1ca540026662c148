#!/usr/bin/env bash
# Builds the Debian package build/varnelle_<version>_amd64.deb.
# Install it with: sudo apt-get install ./build/varnelle_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh dpkg-dev file
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build -j"$(nproc)" --target varnelle
(cd build && cpack -G DEB)
