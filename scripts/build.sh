#!/usr/bin/env bash
# Configures and builds into build/ (or $FRASORIO_BUILD_DIR).
# FRASORIO_WERROR=ON makes every compiler warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${FRASORIO_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=${FRASORIO_WERROR:-OFF}
cmake --build "$build_dir" -j "$(nproc)"
