#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
# FRASORIO_WERROR=ON makes every compiler warning an error (as in CI).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd "${FRASORIO_BUILD_DIR:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
