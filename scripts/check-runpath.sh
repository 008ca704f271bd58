#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a program or shared library would look for shared libraries in
# a folder that depends on where it is started: an RPATH or RUNPATH entry
# that is empty (the current folder) or relative. Reads the dynamic section
# of each FILE, and of every executable or shared library under each FOLDER,
# and lists every offender with its search path.
#
# Usage: bash scripts/check-runpath.sh FILE|FOLDER...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 FILE|FOLDER..." >&2; exit 2; }

is_elf() { [ "$(head -c 4 -- "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }

checked=0
offenders=0
while IFS= read -r -d '' file; do
  is_elf "$file" || continue
  checked=$((checked + 1))
  # "Library runpath: [a:b]" or "Library rpath: [a:b]".
  while IFS= read -r search_path; do
    bad=()
    rest="$search_path:"
    while [ -n "$rest" ]; do
      entry=${rest%%:*}
      rest=${rest#*:}
      [[ "$entry" == /* ]] || bad+=("\"$entry\"")
    done
    if [ ${#bad[@]} -gt 0 ]; then
      bad=$(IFS=,; echo "${bad[*]}")
      echo "$file: library search path [$search_path] has entries that are not absolute: $bad"
      offenders=$((offenders + 1))
    fi
  done < <(readelf -d -- "$file" | sed -n 's/.*Library \(rpath\|runpath\): \[\(.*\)\]$/\2/p')
done < <(find "$@" -type f \( -perm -u=x -o -name '*.so' -o -name '*.so.*' \) -print0)
[ "$checked" -gt 0 ] || { echo "check-runpath: no ELF file in $*" >&2; exit 1; }
if [ "$offenders" -gt 0 ]; then
  echo "check-runpath: $offenders of $checked ELF files can load libraries from a relative folder" >&2
  exit 1
fi
echo "check-runpath: $checked ELF files search only absolute folders"
