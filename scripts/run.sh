#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds only the window program and the authoring
# tool (the tests are configured in build/ but left for scripts/test.sh),
# and opens Frasorio on the sample books.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default run
exec build/frasorio
