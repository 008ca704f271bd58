#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole test suite with AddressSanitizer and UndefinedBehavior-
# Sanitizer (the preset "asan", in build-asan/) and runs it headless. Any
# report stops the test that met it, so the suite passes only when the
# sanitizers found nothing.
#
# Usage: bash scripts/sanitize.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh asan
# The sanitizers slow the window several times over: a shorter event storm
# keeps the suite within its time limits.
export FRASORIO_STORM_ACTIONS="${FRASORIO_STORM_ACTIONS:-1500}"
# The screen-reader test drives a whole desktop session (Xvfb, Orca,
# speech-dispatcher) on its own clock; it runs in the normal suite.
ctest --preset asan -j2 --label-exclude screenreader
