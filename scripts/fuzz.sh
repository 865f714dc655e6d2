#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time, on a scratch copy of its corpus.
set -euo pipefail
build=$(realpath "$1")
seconds=$2
shopt -s nullglob
targets=("$build"/bin/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets yet"
  exit 0
fi
for t in "${targets[@]}"; do
  name=$(basename "$t"); name=${name#fuzz_}
  work="$build/corpus/$name"
  mkdir -p "$work"
  [ -d "fuzz/corpus/$name" ] && cp -rn "fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  ZOLCG_SYSTEM_DIR="$build/fuzz-system/$name" ZOLCG_HEADLESS=1 \
    "$t" -use_value_profile=1 -max_total_time="$seconds" -artifact_prefix="$build/" "$work"
done
