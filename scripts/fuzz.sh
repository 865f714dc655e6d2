#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time, on a scratch copy of its corpus.
#
#   fuzz.sh BUILD SECONDS [JOBS] [NAME...]
#
# JOBS targets run at once (default 1: one after the other); NAMEs pick targets (default all).
# Each target's output goes to BUILD/fuzz-logs/NAME.log and what it finds to
# BUILD/artifacts/NAME-*; the summary gives the runs of each target. Exit status 1 when any
# target found something.
set -euo pipefail
build=$(realpath "$1")
seconds=$2
jobs=${3:-1}
shift $(( $# < 3 ? $# : 3 ))
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
if [ $# -gt 0 ]; then
  targets=()
  for n in "$@"; do targets+=("$build/bin/fuzz_$n"); done
else
  targets=("$build"/bin/fuzz_*)
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets yet"
  exit 0
fi
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: JOBS must be a positive number, not '$jobs'" >&2
  exit 2
fi
mkdir -p "$build/fuzz-logs" "$build/artifacts"

# fontconfig's configuration lives as long as the process: not a leak
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
# undefined behaviour aborts, so that the engine catches it and keeps the input
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
export ZOLCG_HEADLESS=1

run_one() {
  local t=$1 name work
  name=$(basename "$t"); name=${name#fuzz_}
  work="$build/corpus/$name"
  mkdir -p "$work"
  [ -d "$root/fuzz/corpus/$name" ] && cp -rn "$root/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  rm -rf "$build/fuzz-system/$name"
  mkdir -p "$build/fuzz-system/$name"
  ZOLCG_SYSTEM_DIR="$build/fuzz-system/$name" \
    "$t" -use_value_profile=1 -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "$work" >"$build/fuzz-logs/$name.log" 2>&1
}

declare -A pids=()
status=0
finish() {  # waits for one running target and reports it
  local pid name rc=0
  wait -n -p pid "${!pids[@]}" || rc=$?
  name=${pids[$pid]}
  unset "pids[$pid]"
  report "$name" "$rc"
}
report() {
  local name=$1 rc=$2 runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-logs/$name.log" | tail -1)
  if [ "$rc" -eq 0 ]; then
    echo "fuzz $name: ${runs:-?} runs, nothing found"
  else
    status=1
    echo "fuzz $name: FOUND something after ${runs:-?} runs (exit $rc); see $build/fuzz-logs/$name.log"
    grep -m3 -E "ERROR: |runtime error|SUMMARY|Test unit written" "$build/fuzz-logs/$name.log" | sed 's/^/  /' || true
  fi
}
for t in "${targets[@]}"; do
  if [ ! -x "$t" ]; then
    echo "fuzz.sh: no target $t" >&2
    exit 2
  fi
  while [ ${#pids[@]} -ge "$jobs" ]; do finish; done
  name=$(basename "$t"); name=${name#fuzz_}
  echo "fuzzing $name for ${seconds}s"
  run_one "$t" &
  pids[$!]=$name
done
while [ ${#pids[@]} -gt 0 ]; do finish; done
exit $status
