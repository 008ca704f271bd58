#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source, header, test or benchmark differs from what
# clang-format (14, with the repository's .clang-format) makes of it, and
# shows the difference. Fix with: clang-format -i FILE...
# Also fails on a name in a header comment that names nothing in the code.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
status=0
for file in "${files[@]}"; do
  if ! clang-format --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" -; then
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "Formatting: ${#files[@]} files as clang-format has them."
# Header comments that name a function or type that no longer exists.
python3 scripts/check-comment-names.py || status=1
exit "$status"
