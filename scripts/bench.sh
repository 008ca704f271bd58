#!/usr/bin/env bash
# Builds the benchmarks into build-bench/ (or $FRASORIO_BENCH_DIR) and prints
# one table: each figure beside its floor, the ratio and the target ratio.
# Figures are medians from one run on this machine; nothing here passes or
# fails. Takes a few minutes (the 63,000-line chapter, the 100 MB pair, and
# pandoc on the 5 MB EPUB when it is installed).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${FRASORIO_BENCH_DIR:-build-bench}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF "${launcher[@]}" >/dev/null
if ! cmake --build "$build_dir" -j 2 --target bench_window bench_book_pair bench_startup bench_import >"$build_dir/bench-build.log" 2>&1; then
  cat "$build_dir/bench-build.log" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
printf '| %-64s | %13s | %13s | %7s | %-7s |\n' figure measured floor ratio target
printf '|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..66})" "$(printf -- '-%.0s' {1..15})" \
  "$(printf -- '-%.0s' {1..15})" "$(printf -- '-%.0s' {1..9})" "$(printf -- '-%.0s' {1..9})"
"$build_dir/bench_window" 2>/dev/null
"$build_dir/bench_book_pair"
"$build_dir/bench_startup" 2>/dev/null
"$build_dir/bench_import"
