#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the window's screenshots for docs/ under Xvfb and openbox: the first
# sample book chosen and its first line typed, with the keyboard through
# AT-SPI (tests/screenreader/drive_window.py). The same logical screen of
# 1280 x 800 at QT_SCALE_FACTOR 1 (docs/frasorio.png) and 2
# (docs/frasorio-2x.png, 2560 x 1600 pixels), to check the images at twice
# the density; and a 1366 x 768 screen at 2 (docs/frasorio-2x-small.png),
# where the layout shrinks the book list's rows below its icons' usual size.
# Needs scripts/install-deps.sh --accessibility.
# Usage: scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program=$(realpath "$build/frasorio")

shoot() {
  local scale=$1 width=$2 height=$3 output=$4
  local work
  work=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3> "$work/display" 2> /dev/null &
  local xvfb=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  DISPLAY=:$(head -n1 "$work/display") HOME=$work XDG_RUNTIME_DIR=$work XDG_DATA_HOME=$work/none \
    QT_SCALE_FACTOR=$scale QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    dbus-run-session -- bash -c '
      openbox > /dev/null 2>&1 &
      # The accessibility bus and registry up before the program looks for them.
      /usr/bin/python3 -c "import pyatspi; pyatspi.Registry.getDesktop(0).childCount"
      "$1" > /dev/null 2>&1 &
      program=$!
      /usr/bin/python3 tests/screenreader/drive_window.py "$2"
      import -window root "$3"
      kill $program
    ' bash "$program" "Diario di un viaggio in treno" "$output"
  kill "$xvfb"
  wait "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}

shoot 1 1280 800 docs/frasorio.png
shoot 2 2560 1600 docs/frasorio-2x.png
shoot 2 1366 768 docs/frasorio-2x-small.png
