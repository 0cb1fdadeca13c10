#!/bin/bash
# Builds everything and runs every test: the native tests (sanitizers on),
# each fuzz target for a bounded time, then the Windows tests under Wine.
# This is what CI runs (.ci/run).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${LV_BUILD:-$ROOT/build}"
JOBS="${LV_JOBS:-$(nproc)}"
FUZZ_SECONDS="${LV_FUZZ_SECONDS:-60}"

bash "$ROOT/scripts/build.sh"

echo "== native tests"
ctest --test-dir "$BUILD/native" -j"$JOBS" --output-on-failure

echo "== fuzzing (${FUZZ_SECONDS}s per target)"
shopt -s nullglob
for fz in "$BUILD"/native/fuzz/fuzz_*; do
  [ -x "$fz" ] || continue
  name="$(basename "$fz")"; name="${name#fuzz_}"
  work="$BUILD/fuzz-work/$name"; rm -rf "$work"; mkdir -p "$work/corpus"
  cp -r "$ROOT/fuzz/corpus/$name/." "$work/corpus/" 2>/dev/null || true
  echo "-- $name"
  ( cd "$work" && "$fz" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=0 corpus >fuzz.log 2>&1 ) || {
    echo "fuzz target $name found a fault:"; tail -60 "$work/fuzz.log"; exit 1; }
  grep -E '^#[0-9]+.*DONE' "$work/fuzz.log" | tail -1 || true
done

echo "== Windows tests under Wine"
bash "$ROOT/scripts/wine-bench.sh" start
trap 'bash "$ROOT/scripts/wine-bench.sh" stop' EXIT
ctest --test-dir "$BUILD/win" -j"$JOBS" --output-on-failure
