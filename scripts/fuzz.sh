#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (the preset "fuzz", in build-fuzz/)
# and runs each for SECONDS seconds (default 60), one after the other, over a
# corpus seeded from the sample books and tests/fuzz/seeds. A crash stops the run with a
# non-zero status; its input is left in build-fuzz/ (crash-*, leak-*,
# timeout-*). Keep it in tests/fuzz/regressions once the fault is fixed.
#
# Usage: bash scripts/fuzz.sh [SECONDS]
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

(cd "$root" && cmake --preset fuzz >/dev/null)
targets=(fuzz_book fuzz_check fuzz_import_text fuzz_import_epub fuzz_import_docx fuzz_import_odt fuzz_import_html)
cmake --build "$build" -j2 --target "${targets[@]}"

# Seeds: every sample pair as one input (book, separator, companion), the
# hand-made seeds and the kept crash inputs.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"
for book in "$root"/libri/*.txt; do
  { cat "$book"; printf '\n@@tx2@@\n'; cat "${book%.*}.tx2"; } >"$seeds/$(basename "${book%.*}")"
done
cp "$root"/tests/fuzz/seeds/* "$root"/tests/fuzz/regressions/* "$seeds"/
# The import targets start from the import fixtures.
mkdir -p "$seeds/fuzz_import_text" "$seeds/fuzz_import_epub"
cp "$root"/tests/tools/fixtures/*.md "$seeds/fuzz_import_text"/
cp "$root"/tests/tools/fixtures/*.epub "$seeds/fuzz_import_epub"/
for format in docx odt html; do
  mkdir -p "$seeds/fuzz_import_$format"
  cp "$root"/tests/tools/fixtures/documents/*."$format" "$seeds/fuzz_import_$format"/
done

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:quarantine_size_mb=64"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for target in "${targets[@]}"; do
  corpus="$build/corpus-$target"
  targetSeeds="$seeds"
  [[ -d "$seeds/$target" ]] && targetSeeds="$seeds/$target"
  mkdir -p "$corpus"
  echo "== $target: $seconds s"
  (cd "$build" && "./$target" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 "$corpus" "$targetSeeds")
done
