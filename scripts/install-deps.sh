#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need,
# only those that are missing. Uses sudo when not run as root.
# --fixtures adds pandoc, calibre and LibreOffice Writer (large), which only
# scripts/make-import-fixtures.sh needs (the committed EPUB fixtures are
# rebuilt with them; builds and CI are not).
set -euo pipefail

packages=(
  # build and run
  build-essential ccache cmake pkg-config qt6-base-dev qt6-base-dev-tools fonts-liberation2
  # authoring tool's import
  libzip-dev libxml2-dev libicu-dev
  # tests: formatting, fuzzing and sanitizers, packages and their checks
  clang clang-format libclang-rt-14-dev dpkg-dev fakeroot file desktop-file-utils appstream strace
  # accessibility tests: switching Qt's accessibility on without a screen reader
  qt6-base-private-dev
  # icons of the installed program, rendered from their drawing
  librsvg2-bin
  # screenshots in a real window
  xvfb xauth openbox imagemagick
)
if [ "${1:-}" = "--fixtures" ]; then
  packages+=(pandoc calibre libreoffice-writer-nogui)
fi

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
