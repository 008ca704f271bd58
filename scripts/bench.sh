#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (the preset "bench", in build-bench/) and prints
# one table: each figure beside its floor, the ratio and the target ratio.
# Figures are medians from one run on this machine; nothing here passes or
# fails. Takes a few minutes (the 63,000-line chapter, the 100 MB pair, and
# pandoc on the 5 MB EPUB when it is installed).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-bench
cmake --preset bench >/dev/null
if ! cmake --build "$build_dir" -j 2 --target bench_window bench_book_pair bench_startup bench_import bench_tool >"$build_dir/bench-build.log" 2>&1; then
  cat "$build_dir/bench-build.log" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
printf '| %-64s | %13s | %13s | %7s | %-7s |\n' figure measured floor ratio target
printf '|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..66})" "$(printf -- '-%.0s' {1..15})" \
  "$(printf -- '-%.0s' {1..15})" "$(printf -- '-%.0s' {1..9})" "$(printf -- '-%.0s' {1..9})"
"$build_dir/bench_window" 2>/dev/null
"$build_dir/bench_book_pair"
"$build_dir/bench_tool"
"$build_dir/bench_startup" 2>/dev/null
"$build_dir/bench_import"
