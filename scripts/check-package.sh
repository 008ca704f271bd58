#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the packages (scripts/package.sh) and checks them as a user meets
# them: the .deb through lintian (any tag not overridden fails), its fields
# and exact file list, its desktop entry, AppStream metadata and manual pages
# through their validators (any note fails); --help and --version without a
# display; no search path for libraries in the programs; then the program,
# unpacked from the .deb and from the archive, started offscreen through its
# bin/ link, must stay up and read its sample books from the folder beside
# its real file.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=build-package
scripts/package.sh >/dev/null
cd "$build_dir"

fail() {
  echo "check-package: $*" >&2
  exit 1
}
cached() { sed -n "s/^$1:[A-Z]*=//p" CMakeCache.txt; }
app_id=$(cached FRASORIO_APP_ID)
version=$(cached CMAKE_PROJECT_VERSION)
deb=$(ls frasorio_"$version"_*.deb)
archive=$(ls frasorio-"$version"-*.tar.gz)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sample_books=$(cd "$source_dir/libri" && ls -- *.txt *.tx2 | LC_ALL=C sort)

# Control fields: dependencies computed from the binaries, and the rest.
for field in Depends Section Maintainer Homepage Description; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "$deb has no $field field"
done
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "$deb does not depend on Qt Widgets"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || fail "$deb has no long description"

# Lintian as Debian's archive would run it, every level of tag failing
# unless packaging/lintian-overrides says why it does not apply.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" ||
  fail "lintian found tags that are not overridden"

# Every file and link of the package, nothing more.
expected=$(
  echo "./usr/bin/frasorio -> ../libexec/frasorio/frasorio"
  echo "./usr/bin/frasorio-libro"
  echo "./usr/libexec/frasorio/frasorio"
  echo "./usr/libexec/frasorio/libri -> ../../share/frasorio/libri"
  for book in $sample_books; do echo "./usr/share/frasorio/libri/$book"; done
  echo "./usr/share/applications/$app_id.desktop"
  echo "./usr/share/doc/frasorio/changelog.gz"
  echo "./usr/share/doc/frasorio/copyright"
  echo "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  for size in 16 22 24 32 48 64 128 256; do
    echo "./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  done
  echo "./usr/share/lintian/overrides/frasorio"
  echo "./usr/share/man/man1/frasorio-libro.1.gz"
  echo "./usr/share/man/man1/frasorio.1.gz"
  echo "./usr/share/metainfo/$app_id.metainfo.xml"
)
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 ($7 == "->" ? " -> " $8 : "") }')
diff <(LC_ALL=C sort <<<"$expected") <(LC_ALL=C sort <<<"$listed") || fail "$deb: file list differs (< expected, > packaged)"

root=$scratch/root
dpkg -x "$deb" "$root"
share=$root/usr/share
notes=$(desktop-file-validate "$share/applications/$app_id.desktop" 2>&1) && [ -z "$notes" ] ||
  fail "desktop entry: $notes"
appstreamcli validate --pedantic --no-net "$share/metainfo/$app_id.metainfo.xml" >"$scratch/appstream.log" &&
  ! grep -q '^[EWIP]: ' "$scratch/appstream.log" ||
  { cat "$scratch/appstream.log"; fail "AppStream metadata not valid or with notes"; }
icon=$(sed -n 's/^Icon=//p' "$share/applications/$app_id.desktop")
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon named $icon"
command=$(sed -n 's/^Exec=//p' "$share/applications/$app_id.desktop")
[ -x "$root/usr/bin/$command" ] || fail "the menu entry runs $command, which the package lacks"
for page in "$share"/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
"$root/usr/bin/frasorio-libro" check "$root/usr/share/frasorio/libri" >/dev/null ||
  fail "the packaged sample books do not pass frasorio-libro check"
"$source_dir/scripts/check-runpath.sh" "$root/usr/bin/frasorio-libro" "$root/usr/libexec/frasorio/frasorio"

# Options are read before anything needs a display.
for option in --help --version; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/frasorio" "$option" >"$scratch/out.txt" ||
    fail "frasorio $option without a display ended with status $?"
  [ -s "$scratch/out.txt" ] || fail "frasorio $option printed nothing"
done

# Starts the program through the link and watches its system calls: it must
# still be running after a few seconds, and must have read the names of the
# sample books from the folder beside its real file.
check_starts() {
  local link=$1 books log status read
  books=$(dirname "$(realpath "$link")")/libri
  log=$scratch/strace.log
  status=0
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch strace -f -qq -v -e trace=openat,getdents64,close \
    -o "$log" timeout 5 "$link" >"$scratch/program.log" 2>&1 || status=$?
  [ "$status" -eq 124 ] || { cat "$scratch/program.log"; fail "$link ended with status $status within 5 seconds"; }
  read=$(awk -v opening="openat(AT_FDCWD, \"$books\", " '
    index($0, opening) && $NF ~ /^[0-9]+$/ { pid = $1; fd = $NF; reading = 1; next }
    reading && $1 == pid && (index($0, "getdents64(" fd ",") || index($0, "<... getdents64 resumed>")) { print }
    reading && $1 == pid && index($0, "close(" fd ")") { reading = 0 }
  ' "$log" | grep -o 'd_name="[^"]*"' | sed 's/^d_name="//; s/"$//' | grep -v '^\.\.\?$' | LC_ALL=C sort || true)
  [ "$read" = "$sample_books" ] || fail "$link did not read the sample books in $books (read: ${read:-nothing})"
  echo "$link: stayed up, read $(wc -w <<<"$sample_books") files in $books"
}
check_starts "$root/usr/bin/frasorio"

mkdir "$scratch/unpacked"
tar -xzf "$archive" -C "$scratch/unpacked"
top=$(echo "$scratch"/unpacked/*)
[ "$(readlink "$top/bin/frasorio")" = "../libexec/frasorio/frasorio" ] || fail "$archive: bin/frasorio is not the relative link"
check_starts "$top/bin/frasorio"
echo "check-package: $deb and $archive passed"
