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

# A tree with no tests (a build that registered none) fails the run
# instead of passing it.
echo "== native tests"
ctest --test-dir "$BUILD/native" -j"$JOBS" --output-on-failure --no-tests=error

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
ctest --test-dir "$BUILD/win" -j"$JOBS" --output-on-failure --no-tests=error || win_status=$?

# Each target's verdict, now that nothing runs beside: an input that ran
# too long is run again alone before it is called a fault.
echo "== fuzzing results"
fuzz_status=0
for i in "${!fuzz_names[@]}"; do
  name="${fuzz_names[$i]}"
  wait "${fuzz_pids[$i]}" || true
  bash "$ROOT/scripts/run-fuzz.sh" verdict "$BUILD/native/fuzz/fuzz_$name" "$BUILD/fuzz-work/$name" || fuzz_status=1
done

# Each case the runner (scripts/run-gtest.sh) ran, one line each, and the
# count of each outcome: test-results/PROGRAM.txt for a program that ran
# its cases in one process, test-results/PROGRAM/CASE.txt for each case of
# a program that runs one process per case.
result_files=("$results"/*.txt "$results"/*/*.txt)
program='function program(f) { f = substr(f, length(dir) + 1); if (f ~ /\//) sub(/\/.*/, "", f); else sub(/\.txt$/, "", f); return f }'
if [ ${#result_files[@]} -gt 0 ]; then
  echo "== Windows test cases, one line each"
  awk -v dir="$results/" "$program"'{ printf "%-8s %s %s (%s ms)\n", $1, program(FILENAME), $2, $3 }' \
    "${result_files[@]}"
  passed=$(cat "${result_files[@]}" | grep -c '^passed ' || true)
  failed=$(cat "${result_files[@]}" | grep -c '^failed ' || true)
  skipped=$(cat "${result_files[@]}" | grep -c '^skipped ' || true)
  echo "cases: ${passed} passed, ${failed} failed, ${skipped} skipped"
  # Why each skipped case skipped (scripts/run-gtest.sh keeps the message).
  awk -v dir="$results/" "$program"'$1 == "skipped" { r = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ ?/, "", r)
       printf "skipped  %s %s: %s\n", program(FILENAME), $2, r }' "${result_files[@]}"
fi

[ "$win_status" -eq 0 ] || { echo "Windows tests failed"; exit "$win_status"; }
[ "$fuzz_status" -eq 0 ] || exit 1
