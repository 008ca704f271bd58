#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the program need,
# only those that are missing. Uses sudo when not run as root.
# --fixtures adds pandoc, calibre and LibreOffice Writer (large), which only
# scripts/make-import-fixtures.sh and scripts/make-document-fixtures.sh need
# (the committed EPUB and document fixtures are rebuilt with them; builds
# and CI are not).
# --accessibility adds Orca, speech-dispatcher (its dummy output is used),
# pyatspi and a D-Bus session launcher, for the screen reader test.
set -euo pipefail

packages=(
  # build and run
  build-essential ccache cmake pkg-config qt6-base-dev qt6-base-dev-tools fonts-liberation2
  # authoring tool's import
  libzip-dev libxml2-dev libicu-dev
  # tests: formatting, fuzzing and sanitizers, packages and their checks
  clang clang-format libclang-rt-14-dev dpkg-dev fakeroot file desktop-file-utils appstream strace lintian
  # Qt's private headers: the check pane's text layout (build), and switching
  # Qt's accessibility on without a screen reader (accessibility tests)
  qt6-base-private-dev
  # icons of the installed program, rendered from their drawing
  librsvg2-bin
  # screenshots in a real window
  xvfb xauth openbox imagemagick
)
for option in "$@"; do
  case "$option" in
    --fixtures) packages+=(pandoc calibre libreoffice-writer-nogui) ;;
    --accessibility) packages+=(orca speech-dispatcher at-spi2-core python3-pyatspi dbus-x11) ;;
    *) echo "Unknown option: $option" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
