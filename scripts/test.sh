#!/bin/bash
# Builds everything and runs every test: the native tests (sanitizers on),
# then the Windows tests under Wine with every fuzz target running beside
# them for a bounded time each. This is what CI runs (.ci/run).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${LV_BUILD:-$ROOT/build}"
JOBS="${LV_JOBS:-$(nproc)}"
FUZZ_SECONDS="${LV_FUZZ_SECONDS:-60}"

bash "$ROOT/scripts/build.sh"

# Scratch files of the scripts and tests stay in the build folder, made
# afresh for each run: nothing outside the clone is written, and nothing
# else on the machine cleans them away under a running test.
export TMPDIR="$BUILD/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

echo "== native tests"
ctest --test-dir "$BUILD/native" -j"$JOBS" --output-on-failure

# The fuzz targets run side by side, each for FUZZ_SECONDS of wall time, at
# the lowest priority (scripts/run-fuzz.sh): they take only the processor
# time the Windows tests leave (those wait on Wine and the display much of
# the time), so the tests' pointer and window timing sees no more load than
# without them.
echo "== fuzzing (${FUZZ_SECONDS}s per target, beside the Windows tests)"
shopt -s nullglob
fuzz_names=()
fuzz_pids=()
for fz in "$BUILD"/native/fuzz/fuzz_*; do
  [ -x "$fz" ] || continue
  name="$(basename "$fz")"; name="${name#fuzz_}"
  bash "$ROOT/scripts/run-fuzz.sh" run "$fz" "$BUILD/fuzz-work/$name" "$FUZZ_SECONDS" "$ROOT/fuzz/corpus/$name" &
  fuzz_names+=("$name")
  fuzz_pids+=("$!")
done
echo "started ${#fuzz_names[@]} fuzz targets: ${fuzz_names[*]}"

echo "== Windows tests under Wine"
results="$BUILD/win/test-results"
rm -rf "$results"
bash "$ROOT/scripts/wine-bench.sh" start
trap 'bash "$ROOT/scripts/wine-bench.sh" stop' EXIT
win_status=0
ctest --test-dir "$BUILD/win" -j"$JOBS" --output-on-failure || win_status=$?

# Each target's verdict, now that nothing runs beside: an input that ran
# too long is run again alone before it is called a fault.
echo "== fuzzing results"
fuzz_status=0
for i in "${!fuzz_names[@]}"; do
  name="${fuzz_names[$i]}"
  wait "${fuzz_pids[$i]}" || true
  bash "$ROOT/scripts/run-fuzz.sh" verdict "$BUILD/native/fuzz/fuzz_$name" "$BUILD/fuzz-work/$name" || fuzz_status=1
done

# Each case of the programs that ran all their cases in one process
# (scripts/run-gtest.sh), one line each, and the count of each outcome.
result_files=("$results"/*.txt)
if [ ${#result_files[@]} -gt 0 ]; then
  echo "== Windows test cases, one line each"
  awk '{ f = FILENAME; sub(/.*\//, "", f); sub(/\.txt$/, "", f); printf "%-8s %s %s (%s ms)\n", $1, f, $2, $3 }' \
    "${result_files[@]}"
  passed=$(cat "${result_files[@]}" | grep -c '^passed ' || true)
  failed=$(cat "${result_files[@]}" | grep -c '^failed ' || true)
  skipped=$(cat "${result_files[@]}" | grep -c '^skipped ' || true)
  echo "cases: ${passed} passed, ${failed} failed, ${skipped} skipped"
  # Why each skipped case skipped (scripts/run-gtest.sh keeps the message).
  awk '$1 == "skipped" { f = FILENAME; sub(/.*\//, "", f); sub(/\.txt$/, "", f); r = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ ?/, "", r)
       printf "skipped  %s %s: %s\n", f, $2, r }' "${result_files[@]}"
fi

[ "$win_status" -eq 0 ] || { echo "Windows tests failed"; exit "$win_status"; }
[ "$fuzz_status" -eq 0 ] || exit 1
