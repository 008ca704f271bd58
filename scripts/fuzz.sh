#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs every one of them (each
# program tests/fuzz/CMakeLists.txt defines, found through the build's
# fuzz-targets.txt) one after the other within SECONDS in all (default 240):
# each gets an equal share of the time left, so what one leaves unused (see
# --runs) goes to the next. Each target starts from its kept corpus, tests/fuzz/corpus/TARGET,
# and the inputs its replay test runs (the seeds, the import fixtures, the
# kept crash inputs); afterwards the inputs that add coverage are merged into
# it (-merge=1), so it is worth committing when it grew.
# A table at the end gives each target's inputs, seconds (wall and
# processor) and inputs per second of each.
#
# A crash stops that target; its input is left in the build folder (crash-*,
# leak-*, timeout-*, oom-*), the other targets still run and the script
# fails. Keep the input in tests/fuzz/regressions once the fault is fixed.
#
# Usage: bash scripts/fuzz.sh [--fast] [--runs N] [--minimise] [SECONDS [TARGET...]]
#   TARGET    run only these targets, in this order (all when none is named).
#   --fast    UndefinedBehaviorSanitizer without AddressSanitizer (in
#             build-fuzz-fast/): several times the inputs per second, but
#             memory errors and leaks go unseen. The default build (preset
#             "fuzz", build-fuzz/) has both.
#   --runs N  stop each target after N inputs, if its share of the time
#             has not run out first.
#   --minimise  replace each kept corpus by the smallest set of its inputs,
#             the new ones and the seeds that has all their coverage.
# Extra libFuzzer options for one target sit in tests/fuzz/TARGET.options,
# one a line.
set -euo pipefail

seconds=240
runs=""
fast=0
minimise=0
only=()
while (($#)); do
  case "$1" in
  --fast) fast=1 ;;
  --minimise) minimise=1 ;;
  --runs) runs="$2"; shift ;;
  *) if [[ -z "${timed:-}" ]]; then seconds="$1"; timed=1; else only+=("$1"); fi ;;
  esac
  shift
done

root="$(cd "$(dirname "$0")/.." && pwd)"
if ((fast)); then
  build="$root/build-fuzz-fast"
  mode="fuzzer+UBSan"
  (cd "$root" && cmake --preset fuzz -B "$build" -DFRASORIO_FUZZ_SANITIZERS=undefined >/dev/null)
else
  build="$root/build-fuzz"
  mode="fuzzer+ASan+UBSan"
  (cd "$root" && cmake --preset fuzz >/dev/null)
fi

declare -a targets=()
declare -A inputs=()
while IFS=$'\t' read -r -a fields; do
  targets+=("${fields[0]}")
  inputs["${fields[0]}"]="$(printf '%s\n' "${fields[@]:1}")"
done <"$build/fuzz-targets.txt"
((${#targets[@]})) || { echo "fuzz.sh: no fuzz target in $build/fuzz-targets.txt" >&2; exit 1; }
if ((${#only[@]})); then
  for target in "${only[@]}"; do
    [[ -v "inputs[$target]" ]] || { echo "fuzz.sh: no fuzz target $target" >&2; exit 1; }
  done
  targets=("${only[@]}")
fi
cmake --build "$build" -j2 --target fuzz_programs

# The sample pairs, each as one input (book, separator, companion), for the
# targets that read book pairs: those seeded from tests/fuzz/seeds.
pairs="$build/sample-pairs"
rm -rf "$pairs"
mkdir -p "$pairs"
for book in "$root"/libri/*.txt; do
  { cat "$book"; printf '\n@@tx2@@\n'; cat "${book%.*}.tx2"; } >"$pairs/$(basename "${book%.*}")"
done

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:quarantine_size_mb=64"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
deadline=$((SECONDS + seconds))
left=${#targets[@]}
failed=()
summary=()
for target in "${targets[@]}"; do
  share=$(((deadline - SECONDS) / left))
  ((share > 0)) || share=1
  left=$((left - 1))
  seeds="$build/seeds-$target"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  while IFS= read -r input; do
    [[ -n "$input" ]] || continue
    if [[ -d "$input" ]]; then
      cp "$input"/* "$seeds"/
      [[ "$input" == "$root/tests/fuzz/seeds" ]] && cp "$pairs"/* "$seeds"/
    else
      cp "$input" "$seeds"/
    fi
  done <<<"${inputs[$target]}"
  rm -f "$seeds/README"

  kept="$root/tests/fuzz/corpus/$target"
  found="$build/corpus-$target"
  log="$build/$target.log"
  mkdir -p "$kept" "$found"
  extra=()
  [[ -f "$root/tests/fuzz/$target.options" ]] && mapfile -t extra <"$root/tests/fuzz/$target.options"
  options=(-max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${extra[@]}")
  [[ -n "$runs" ]] && options+=(-runs="$runs")

  echo "== $target: $share s, $mode"
  status=0
  # Wall and processor seconds: on a busy machine the second tells what
  # the target does with a core of its own.
  TIMEFORMAT='%R %U %S'
  { time { (cd "$build" && "./$target" "${options[@]}" "$found" "$kept" "$seeds") >"$log" 2>&1; }; } \
    2>"$build/$target.time" || status=$?
  read -r wall user system <"$build/$target.time"
  if ((status != 0)); then
    tail -n 40 "$log"
    echo "== $target failed; the log is $log, the input in $build"
    failed+=("$target")
    continue
  fi

  # Of what this run found and the seeds, only the inputs that add
  # coverage to the kept corpus join it; what is kept stays, so a commit
  # of the corpus shows only what was gained. --minimise merges it afresh.
  if ((minimise)); then
    merged="$build/merged-$target"
    rm -rf "$merged"
    mkdir -p "$merged"
    (cd "$build" && "./$target" -merge=1 "${extra[@]}" "$merged" "$kept" "$found" "$seeds") >>"$log" 2>&1
    rm -rf "$kept"
    mv "$merged" "$kept"
  else
    (cd "$build" && "./$target" -merge=1 "${extra[@]}" "$kept" "$found" "$seeds") >>"$log" 2>&1
  fi

  executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
  files="$(find "$kept" -type f | wc -l)"
  size="$(find "$kept" -type f -printf '%s\n' | awk '{ bytes += $1 } END { print int(bytes / 1024) }')"
  cpu="$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.0f", u + s }')"
  perCpu="$(awk -v n="$executed" -v c="$cpu" 'BEGIN { printf "%.0f", (c > 0 ? n / c : 0) }')"
  summary+=("$(printf '%-20s %10s %7.0f %7s %9s %9s %7s %7s KB' "$target" "$executed" "$wall" "$cpu" "$rate" \
    "$perCpu" "$files" "$size")")
done

echo
echo "Mode: $mode"
printf '%-20s %10s %7s %7s %9s %9s %7s %10s\n' target inputs seconds cpu-s inputs/s per-cpu-s corpus size
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "fuzz.sh: failed: ${failed[*]}" >&2
  exit 1
fi
