#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds one variant of CMakePresets.json (default: the
# programs and the tests, in build/).
#
# Usage: bash scripts/build.sh [CONFIGURE_PRESET [BUILD_PRESET]]
set -euo pipefail
cd "$(dirname "$0")/.."
configure_preset=${1:-default}
build_preset=${2:-$configure_preset}
cmake --preset "$configure_preset" >/dev/null
cmake --build --preset "$build_preset" -j "$(nproc)"
