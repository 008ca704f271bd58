#!/usr/bin/env bash
# Installs what is missing, builds, and opens Frasorio on the sample books.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec "${FRASORIO_BUILD_DIR:-build}/frasorio"
