#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source, script, CMake or packaging file of the repository
# lacks an SPDX-License-Identifier line within its first three lines, and
# prints the files that lack one, one per line, so that
#   bash scripts/check-spdx.sh | xargs ...
# can act on them. Data (books, fixtures, images), the licence and
# changelog texts and packaging/copyright.in, which states the licences
# itself, are not asked to carry one.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.py' '*.cmake' '*CMakeLists.txt' '*.sh' '.ci/*' 'scripts/*' \
  'packaging/*' ':!packaging/copyright.in' | LC_ALL=C sort -u)
missing=0
for file in "${files[@]}"; do
  if ! head -n 3 -- "$file" | grep -q 'SPDX-License-Identifier: '; then
    echo "$file"
    missing=$((missing + 1))
  fi
done
if [ "$missing" -gt 0 ]; then
  echo "check-spdx: $missing of ${#files[@]} files have no SPDX-License-Identifier line at the top" >&2
  exit 1
fi
echo "check-spdx: all ${#files[@]} source, script, CMake and packaging files name their licence" >&2
