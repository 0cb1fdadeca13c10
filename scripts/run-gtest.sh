#!/bin/bash
# Runs one GoogleTest program under Wine as one ctest test, and reports each
# of its tests.
#   scripts/run-gtest.sh [--filter PATTERN | --case NAME] [--case-limit SECONDS]
#                        [--run-limit SECONDS] [--launcher COMMAND] PROGRAM RESULTS_FILE
#   scripts/run-gtest.sh --list [--run-limit SECONDS] [--launcher COMMAND] PROGRAM
# Under Wine every process start costs (a second or more on a loaded
# machine), so the program runs once for all its tests instead of once per
# test. Its output is printed as it stands; RESULTS_FILE gets one line per
# test ("passed|failed NAME MILLISECONDS", or "skipped NAME MILLISECONDS
# REASON"), which scripts/test.sh prints after the run.
# A test that ends the process (a crash, an abort) or runs longer than the
# case limit (default 600 s) is reported failed, and the tests not yet run
# go on in a fresh process, so one fault never hides the others. A program
# that stays the case limit without a test running (before its first test,
# between two, or after its last) is ended too, and fails the run.
# The whole run, listing included, is bounded by the run limit (default
# 1800 s): a program still running then is ended, and every test that did
# not end fails. Whoever starts the runner with a limit of its own (ctest's
# TIMEOUT, cmake's execute_process) gives it a run limit below that, so
# the runner, never the caller, ends the program. Nothing the program
# started outlives the run: it runs in a session of its own, whose process
# group is ended at either limit and when the runner itself is ended
# (TERM, INT or HUP).
# Programs whose tests each need a fresh process are registered one ctest
# per test instead (lv_add_test ... ISOLATED): --list prints the tests the
# program would run, one a line, and --case runs one of them, already known
# from that list, without listing again (a process start under Wine costs a
# second or more).
# The run fails unless at least one test passed and none failed: a filter
# that selects nothing, or a program whose every test skipped, tests
# nothing. A skip for a reason the bench rules out (see below) is a failure.
# The one test of --case may skip for a reason the bench allows: the run
# then exits with status 77, which the isolated cases' registration tells
# ctest means "skipped".
# Disabled tests (a suite or test name that starts with DISABLED_, or has a
# part after a "/" that does) are left out as GoogleTest leaves them out.
# --filter selects tests as --gtest_filter does; --launcher runs the program
# (default scripts/wine-run.sh; tests/runner/ gives it made-up programs).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
launcher="$here/wine-run.sh"
filter=""
one_case=""
list_only=0
case_limit=600
run_limit=1800
usage="usage: run-gtest.sh [--filter P | --case NAME] [--case-limit S] [--run-limit S] [--launcher C] PROGRAM RESULTS_FILE
       run-gtest.sh --list [--run-limit S] [--launcher C] PROGRAM"
while [ $# -gt 0 ]; do
  case "$1" in
    --filter) filter="$2"; shift 2 ;;
    --case) one_case="$2"; shift 2 ;;
    --list) list_only=1; shift ;;
    --case-limit) case_limit="$2"; shift 2 ;;
    --run-limit) run_limit="$2"; shift 2 ;;
    --launcher) launcher="$2"; shift 2 ;;
    --*) echo "run-gtest: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -eq $((2 - list_only)) ] || { echo "$usage" >&2; exit 2; }
program="$1"
results="${2:-}"
name="$(basename "$program" .exe)"
deadline=$((SECONDS + run_limit))
if [ -n "$results" ]; then
  mkdir -p "$(dirname "$results")"
  : >"$results"
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/lv-gtest.XXXXXX")"

# The process group of the program while it runs (it leads a session of its
# own), and how it is ended: asked, then after five seconds forced.
group=""
end_group() {
  [ -n "$group" ] || return 0
  kill -TERM -- "-$group" 2>/dev/null
  local _
  for _ in 1 2 3 4 5; do kill -0 -- "-$group" 2>/dev/null || break; sleep 1; done
  kill -KILL -- "-$group" 2>/dev/null
  group=""
}
# Ended from outside (ctest, Ctrl+C, a closed terminal): the program and
# everything it started go with the runner. The scratch folder goes on every
# way out. The runner forks only foreground commands and naps it never
# signals (see run_program), so no copy of this shell runs these handlers
# in its place.
on_signal() {
  trap - TERM INT HUP
  echo "run-gtest: $name: the runner was ended by SIG$1; ending the program and all it started"
  end_group
  exit $((128 + $2))
}
trap 'rm -rf "$work"' EXIT
trap 'on_signal TERM 15' TERM
trap 'on_signal INT 2' INT
trap 'on_signal HUP 1' HUP

# Skips the Wine bench rules out, one extended regular expression per line,
# matched against a skipped test's message. The bench has an OpenGL context
# (Xvfb's GLX, Mesa's llvmpipe; gpu_tests asserts that it starts): a test
# that skips for want of one has silently stopped testing what it guards.
ruled_out_skips='no GPU context here'

# Where the program is, from its output so far: "start" before its first
# test, "running NAME" while a test runs, "after NAME" once its end line is
# out (between two tests, or after the last).
where() {
  { tr -d '\r' <"$work/out"; } 2>/dev/null | awk '
    /^\[ RUN +\] [^ ]+$/ { test = $4; done = 0; next }
    test != "" && /^\[ +(OK|FAILED|SKIPPED) +\] / { n = $4; sub(/,$/, "", n); if (n == test && ($4 ~ /,$/ || $5 ~ /^\(/)) done = 1 }
    END { if (test == "") print "start"; else print (done ? "after " : "running ") test }'
}

# Runs the program in a session and process group of its own, its standard
# output to $work/out and its standard error to $1 (the same file for a
# test run), and ends the group when it has stayed longer than the case
# limit in one place (in one test, or outside any) or the run reaches its
# limit. Sets rc; hung to the test that was ended, stalled to where the
# program was ended outside a test, and overrun when the run limit ended
# it.
run_program() {
  local err="$1"
  shift
  hung=""
  stalled=""
  overrun=""
  : >"$work/out"
  if [ "$err" = "$work/out" ]; then
    setsid "$launcher" "$program" "$@" >"$work/out" 2>&1 &
  else
    setsid "$launcher" "$program" "$@" >"$work/out" 2>"$err" &
  fi
  group=$!
  local pid=$! current="" started=$SECONDS now
  while kill -0 "$pid" 2>/dev/null; do
    # A second's wait that ends early when the program does. The nap is
    # never signalled, only left to end by itself (within a second, its
    # output going nowhere): in the instant after the fork it is still a
    # copy of this shell, with this shell's handlers, and a signal caught
    # there would run them in the copy (the EXIT trap removes the scratch
    # folder under the runner's feet).
    sleep 1 </dev/null >/dev/null 2>&1 &
    wait -n "$pid" "$!" 2>/dev/null
    now="$(where)"
    if [ "$now" != "$current" ]; then
      current="$now"
      started=$SECONDS
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      overrun="$current"
    elif [ $((SECONDS - started)) -lt "$case_limit" ]; then
      continue
    fi
    case "$current" in
      "running "*) hung="${current#running }" ;;
      *) stalled="$current" ;;
    esac
    end_group
    break
  done
  wait "$pid"
  rc=$?
  group=""
}

# The tests the program holds, in the order it runs them. Disabled tests are
# listed but not run. The listing is bounded like a test run: by the case
# limit (nothing moves while a program lists) and the run limit.
select_args=()
[ -n "$filter" ] && select_args=(--gtest_filter="$filter")
if [ -n "$one_case" ]; then
  select_args=(--gtest_filter="$one_case")
  echo "$one_case" >"$work/all"
else
  run_program "$work/list.err" --gtest_list_tests "${select_args[@]}"
  mv "$work/out" "$work/list"
  if [ -n "$stalled" ] || [ "$rc" -ne 0 ]; then
    cat "$work/list" "$work/list.err"
    if [ -n "$overrun" ]; then
      echo "run-gtest: $name did not list its tests within the run limit of $run_limit s"
    elif [ -n "$stalled" ]; then
      echo "run-gtest: $name did not list its tests within $case_limit s"
    fi
    echo "run-gtest: $name could not list its tests"
    exit 1
  fi
  tr -d '\r' <"$work/list" | awk '
    function disabled(n) { return n ~ /^DISABLED_/ || n ~ /\/DISABLED_/ }
    /^[^ ]/ { suite = ($1 ~ /\.$/) ? $1 : ""; next }
    /^  [^ ]/ { if (suite != "" && !disabled(substr(suite, 1, length(suite) - 1)) && !disabled($1)) print suite $1 }
  ' >"$work/all"
fi
total=$(wc -l <"$work/all")
if [ "$total" -eq 0 ]; then
  cat "$work/list"
  if [ -n "$filter" ]; then
    echo "run-gtest: $name: the filter $filter selects no test"
  else
    echo "run-gtest: $name lists no test"
  fi
  exit 1
fi
if [ "$list_only" = 1 ]; then
  cat "$work/all"
  exit 0
fi

# Marks a test's result unless it has one.
record() {
  grep -qxF "$2" "$work/finished" 2>/dev/null && return
  echo "$2" >>"$work/finished"
  echo "$1 $2 $3${4:+ $4}" >>"$results"
}

# Whether the output so far holds the end line of test $1.
ended() { tr -d '\r' <"$work/out" | grep -qE "^\[ +(OK|FAILED|SKIPPED) +\] ${1//./\\.}(,| \()"; }

cp "$work/all" "$work/pending"
: >"$work/finished"
bad_exit=0
stuck=0
run=0
while [ -s "$work/pending" ]; do
  run=$((run + 1))
  args=("${select_args[@]}")
  if [ "$run" -gt 1 ]; then
    # The rest after a test ended the process, in chunks that keep the
    # command line well inside Windows' limit.
    args=(--gtest_filter="$(awk '{ if (n > 0 && n + length($0) > 6000) exit; s = s (n ? ":" : "") $0; n += length($0) + 1 } END { print s }' "$work/pending")")
    echo "run-gtest: starting $name again for the tests not yet run"
  fi
  run_program "$work/out" --gtest_color=no "${args[@]}"
  if [ ! -f "$work/out" ]; then
    echo "run-gtest: $name: this runner's scratch folder $work was removed while the program ran (by the program, or something it started)"
    exit 1
  fi
  tr -d '\r' <"$work/out" >"$work/plain"
  cat "$work/plain"
  before=$(wc -l <"$work/finished")
  # One line per test that ended: "[       OK ] Suite.Name (12 ms)",
  # "[  SKIPPED ] Suite.Name (0 ms)", "[  FAILED  ] Suite.Name (3 ms)", and
  # for parameterised and typed tests "[  FAILED  ] P/Suite.Name/0, where
  # GetParam() = 1 (3 ms)". A skip carries the message printed since the
  # test started. The closing summary repeats names without a time.
  awk '
    /^\[ RUN +\] / { message = ""; next }
    match($0, /^\[ +(OK|FAILED|SKIPPED) +\] [^ ,]+(, where .*)? \([0-9]+ ms\)$/) {
      what = $2; test = $4; sub(/,$/, "", test)
      ms = $0; sub(/ ms\)$/, "", ms); sub(/.*\(/, "", ms)
      if (what == "OK") print "passed", test, ms
      else if (what == "FAILED") print "failed", test, ms
      else print "skipped", test, ms, message
      next
    }
    /^\[/ || / Skipped$/ || /^$/ { next }
    { message = message (message == "" ? "" : " ") $0 }
  ' "$work/plain" >"$work/reported"
  while read -r what test ms reason; do
    if [ "$what" = skipped ] && grep -qE "$ruled_out_skips" <<<"$reason"; then
      echo "run-gtest: $test skipped, but this bench rules that out: $reason"
      record failed "$test" "$ms"
    else
      record "$what" "$test" "$ms" "$reason"
    fi
  done <"$work/reported"
  # A test that started and never ended: the last one took the process with
  # it (or was ended by the case limit); any other printed an end line this
  # script does not understand, which must not pass for "not run".
  sed -nE 's/^\[ RUN +\] ([^ ]+)$/\1/p' "$work/plain" >"$work/started"
  last="$(tail -1 "$work/started")"
  while read -r test; do
    grep -qxF "$test" "$work/finished" && continue
    if [ "$test" = "$last" ] && [ -n "$hung" ] && [ -n "$overrun" ]; then
      echo "run-gtest: $test was still running when the run reached its limit of $run_limit s"
    elif [ "$test" = "$last" ] && [ -n "$hung" ]; then
      echo "run-gtest: $test did not end within $case_limit s"
    elif [ "$test" = "$last" ]; then
      echo "run-gtest: $test ended the process (status $rc)"
    else
      echo "run-gtest: $test started, and its end line was not understood"
    fi
    record failed "$test" 0
  done <"$work/started"
  # Ended at the case limit outside any test: it set up or tore down for
  # that long.
  if [ -n "$overrun" ] && [ -n "$stalled" ]; then
    echo "run-gtest: $name was ended at the run limit of $run_limit s outside any test"
    stuck=1
  else
    case "$stalled" in
      start) echo "run-gtest: $name did not start a test within $case_limit s"; stuck=1 ;;
      after*) echo "run-gtest: $name did not go on within $case_limit s after ${stalled#after } ended"; stuck=1 ;;
    esac
  fi
  # Every test that started ended, yet the process reports a failure.
  if [ -z "$stalled" ] && [ "$rc" -ne 0 ] && { [ -z "$last" ] || ended "$last"; }; then
    bad_exit=1
  fi
  grep -vxF -f "$work/finished" "$work/all" >"$work/pending"
  if [ -n "$overrun" ]; then
    # No time left to start the program again.
    while read -r test; do
      echo "run-gtest: $test did not run: the run reached its limit of $run_limit s"
      record failed "$test" 0
    done <"$work/pending"
    : >"$work/pending"
  elif [ "$(wc -l <"$work/finished")" -eq "$before" ]; then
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
sed -n 's/^skipped \([^ ]*\) [0-9]* *\(.*\)/run-gtest: skipped \1: \2/p' "$results"
if [ "$failed" -gt 0 ]; then
  sed -n 's/^failed \([^ ]*\) .*/run-gtest: FAILED \1/p' "$results"
  exit 1
fi
if [ "$bad_exit" -ne 0 ]; then
  echo "run-gtest: $name ended with a failure status although its tests passed"
  exit 1
fi
if [ "$stuck" -ne 0 ]; then
  echo "run-gtest: $name was ended at a limit outside any test"
  exit 1
fi
if [ "$passed" -eq 0 ] && [ -n "$one_case" ] && [ "$skipped" -eq 1 ]; then
  # The one case asked for skipped, for a reason the bench allows: a skip,
  # with its reason kept in RESULTS_FILE, not a pass and not a failure.
  exit 77
fi
if [ "$passed" -eq 0 ]; then
  echo "run-gtest: $name: no test passed; a run that skips everything tests nothing"
  exit 1
fi
exit 0
