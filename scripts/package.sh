#!/usr/bin/env bash
# Builds the Debian package and the portable archive in build-package/ (or
# $FRASORIO_PACKAGE_DIR) from a build of their own, with the tests' compiler
# settings; the packaged programs are stripped of their debug information.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir=${FRASORIO_PACKAGE_DIR:-build-package}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF "${launcher[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
cd "$build_dir"
rm -f frasorio_*.deb frasorio-*.tar.gz
cpack -G "DEB;TGZ" >/dev/null
echo "Packages:"
ls -d "$PWD"/frasorio_*.deb "$PWD"/frasorio-*.tar.gz
