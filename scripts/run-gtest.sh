#!/bin/bash
# Runs one GoogleTest program under Wine as one ctest test, and reports each
# of its tests.
#   scripts/run-gtest.sh PROGRAM RESULTS_FILE
# Under Wine every process start costs (a second or more on a loaded
# machine), so the program runs once for all its tests instead of once per
# test. Its output is printed as it stands; RESULTS_FILE gets one line per
# test ("passed|failed|skipped NAME MILLISECONDS"), which scripts/test.sh
# prints after the run.
# A test that ends the process (a crash, an abort) is reported failed, and
# the tests not yet run go on in a fresh process, so one fault never hides
# the others. Programs whose tests each need a fresh process are registered
# one ctest per test instead (lv_add_test ... ISOLATED).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$1"
results="$2"
name="$(basename "$program" .exe)"
mkdir -p "$(dirname "$results")"
: >"$results"
work="$(mktemp -d "${TMPDIR:-/tmp}/lv-gtest.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The tests the program holds, in the order it runs them. Disabled tests are
# listed but not run.
if ! "$here/wine-run.sh" "$program" --gtest_list_tests >"$work/list" 2>"$work/list.err"; then
  cat "$work/list" "$work/list.err"
  echo "run-gtest: $name could not list its tests"
  exit 1
fi
awk '
  /^[^ ]/ { suite = ($1 ~ /\.$/) ? $1 : ""; next }
  /^  [^ ]/ { if (suite != "" && suite !~ /^DISABLED_/ && $1 !~ /^DISABLED_/) print suite $1 }
' "$work/list" >"$work/all"
total=$(wc -l <"$work/all")
if [ "$total" -eq 0 ]; then
  cat "$work/list"
  echo "run-gtest: $name lists no test"
  exit 1
fi

# Marks a test's result unless it has one.
record() { grep -qxF "$2" "$work/finished" 2>/dev/null || { echo "$2" >>"$work/finished"; echo "$1 $2 $3" >>"$results"; }; }

cp "$work/all" "$work/pending"
: >"$work/finished"
bad_exit=0
run=0
while [ -s "$work/pending" ]; do
  run=$((run + 1))
  args=()
  if [ "$run" -gt 1 ]; then
    # The rest after a test ended the process, in chunks that keep the
    # command line well inside Windows' limit.
    filter="$(awk '{ if (n > 0 && n + length($0) > 6000) exit; s = s (n ? ":" : "") $0; n += length($0) + 1 } END { print s }' "$work/pending")"
    args=(--gtest_filter="$filter")
    echo "run-gtest: starting $name again for the tests not yet run"
  fi
  "$here/wine-run.sh" "$program" --gtest_color=no "${args[@]}" >"$work/out" 2>&1
  rc=$?
  cat "$work/out"
  before=$(wc -l <"$work/finished")
  # "[       OK ] Suite.Name (12 ms)", "[  FAILED  ] Suite.Name (3 ms)",
  # "[  SKIPPED ] Suite.Name (0 ms)"; the summary repeats names without a time.
  sed -nE 's/^\[ +(OK|FAILED|SKIPPED) +\] ([^ ]+) \(([0-9]+) ms\)$/\1 \2 \3/p' "$work/out" |
    while read -r what test ms; do
      case "$what" in OK) echo "passed $test $ms" ;; FAILED) echo "failed $test $ms" ;; *) echo "skipped $test $ms" ;; esac
    done >"$work/reported"
  while read -r what test ms; do record "$what" "$test" "$ms"; done <"$work/reported"
  # A test that started and never ended took the process with it.
  last="$(sed -nE 's/^\[ RUN +\] ([^ ]+)$/\1/p' "$work/out" | tail -1)"
  if [ -n "$last" ] && ! grep -qxF "$last" "$work/finished"; then
    echo "run-gtest: $last ended the process (status $rc)"
    record failed "$last" 0
  elif [ "$rc" -ne 0 ]; then
    bad_exit=1
  fi
  grep -vxF -f "$work/finished" "$work/all" >"$work/pending"
  if [ "$(wc -l <"$work/finished")" -eq "$before" ]; then
    # No progress: the program does not run what it lists.
    while read -r test; do
      echo "run-gtest: $test did not run"
      record failed "$test" 0
    done <"$work/pending"
    : >"$work/pending"
  fi
done

passed=$(grep -c '^passed ' "$results")
failed=$(grep -c '^failed ' "$results")
skipped=$(grep -c '^skipped ' "$results")
echo "run-gtest: $name: $passed passed, $failed failed, $skipped skipped of $total"
if [ "$failed" -gt 0 ]; then
  sed -n 's/^failed \([^ ]*\) .*/run-gtest: FAILED \1/p' "$results"
  exit 1
fi
if [ "$bad_exit" -ne 0 ]; then
  echo "run-gtest: $name ended with a failure status although its tests passed"
  exit 1
fi
exit 0
