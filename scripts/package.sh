#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and the portable archive in build-package/ from
# a build of their own (the preset "package": no tests, Debian's hardening
# flags); the packaged programs are stripped of their debug information and
# of the sections Debian's strip removes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir=build-package
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
cd "$build_dir"
rm -f frasorio_*.deb frasorio-*.tar.gz
cpack -G "DEB;TGZ" >/dev/null
echo "Packages:"
ls -d "$PWD"/frasorio_*.deb "$PWD"/frasorio-*.tar.gz
