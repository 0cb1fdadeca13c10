#!/bin/bash
# The Windows test runner (scripts/run-gtest.sh) on made-up program outputs
# (fake_gtest.sh and the fixtures in gtest/): each row is a fixture, the
# runner's options, the exit status it must give, the results it must write
# (sorted, "what name" joined by ";") and a line its report must hold. A
# program that hangs must be ended with everything it started. Then the
# runner is ended from outside while its program hangs.
#   tests/runner/run_gtest_test.sh SOURCE_DIR HOLD_FORK
# HOLD_FORK is the built tests/runner/hold_fork.c.
set -uo pipefail
src="$1"
export LV_FAKE_GTEST_HOLDER="$2"
here="$src/tests/runner"
work="$(mktemp -d "${TMPDIR:-/tmp}/lv-runner-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT

cases=(
  "pass||0|passed Math.Adds;passed Math.Subtracts|2 passed, 0 failed, 0 skipped of 2"
  "fail||1|failed Math.Subtracts;passed Math.Adds;passed Math.Divides|FAILED Math.Subtracts"
  "param_fail||1|failed Sizes/Range.Holds/0;failed Typed/0.Sorts;passed Math.Adds;passed Math.Divides;passed Sizes/Range.Holds/1|FAILED Sizes/Range.Holds/0"
  "param_fail_alone||1|failed Order/Flaky.Holds/0;passed Math.Adds;passed Math.Divides|FAILED Order/Flaky.Holds/0"
  "crash||1|failed Math.Faults;failed Math.Subtracts;passed Math.Adds;passed Math.Divides|Math.Faults ended the process (status 3)"
  "all_skipped||1|skipped Disk.Links;skipped Disk.Times|no test passed"
  "gpu_skip||1|failed Guard.GpuFaultRetries;passed Math.Adds|skipped, but this bench rules that out: no GPU context here"
  "allowed_skip||0|passed Math.Adds;skipped Disk.Times|skipped Disk.Times: this file system keeps no creation times (Wine)"
  "allowed_skip|--case Disk.Times|77|skipped Disk.Times|skipped Disk.Times: this file system keeps no creation times (Wine)"
  "gpu_skip|--case Guard.GpuFaultRetries|1|failed Guard.GpuFaultRetries|skipped, but this bench rules that out: no GPU context here"
  "empty||1||lists no test"
  "mute||1|failed Math.Adds|Math.Adds did not run"
  "pass|--filter Renamed.*|1||the filter Renamed.* selects no test"
  "pass|--filter Math.Subtracts|0|passed Math.Subtracts|1 passed, 0 failed, 0 skipped of 1"
  "hang|--case-limit 2|1|failed Math.Waits;passed Math.Adds;passed Math.Divides|Math.Waits did not end within 2 s"
  "hang_start|--case-limit 2|1|failed Math.Adds|did not start a test within 2 s"
  "hang_exit|--case-limit 2|1|passed Math.Adds|did not go on within 2 s after Math.Adds ended"
  "hang|--run-limit 3|1|failed Math.Divides;failed Math.Waits;passed Math.Adds|Math.Waits was still running when the run reached its limit of 3 s"
  "hang|--run-limit 3|1|failed Math.Divides;failed Math.Waits;passed Math.Adds|Math.Divides did not run: the run reached its limit of 3 s"
  "hang_start|--run-limit 3|1|failed Math.Adds|was ended at the run limit of 3 s outside any test"
  "hang_exit|--run-limit 3|1|passed Math.Adds|was ended at the run limit of 3 s outside any test"
  "hang_list|--run-limit 3|1||did not list its tests within the run limit of 3 s"
  "exit_fault||1|passed Math.Adds;passed Math.Divides|ended with a failure status although its tests passed"
  "disabled||0|passed Math.Adds|1 passed, 0 failed, 0 skipped of 1"
  "pass|--case Math.Subtracts|0|passed Math.Subtracts|1 passed, 0 failed, 0 skipped of 1"
  "pass|--case Math.Renamed|1|failed Math.Renamed|Math.Renamed did not run"
  "vanish||1||scratch folder"
  "nap_race||0|passed Math.Adds;passed Nap.Ends|2 passed, 0 failed, 0 skipped of 2"
)

# Whether process $1 still runs a second after the runner ended: a signal
# takes effect a moment after it is sent, and a process that ended stays a
# zombie until its new parent reaps it.
still_runs() {
  local _
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    [ -e "/proc/$1" ] && ! grep -qE '^[0-9]+ \(.*\) Z' "/proc/$1/stat" 2>/dev/null || return 1
    sleep 0.1
  done
  return 0
}

# Adds to `problems` each process named in file $1 (the program and its
# child) that still runs, and ends it.
check_ended() {
  local pid
  for pid in $(cat "$1" 2>/dev/null); do
    if still_runs "$pid"; then
      problems+=("process $pid of the program still runs")
      kill -KILL "$pid"
    fi
  done
}

# Reports the check named $1, whose runner wrote log $2, by `problems`.
report() {
  if [ ${#problems[@]} -gt 0 ]; then
    bad=1
    echo "FAIL $1:"
    printf '  %s\n' "${problems[@]}"
    sed 's/^/  | /' "$2"
  else
    echo "ok   $1"
  fi
}

bad=0
for row in "${cases[@]}"; do
  IFS='|' read -r fixture options status expected line <<<"$row"
  pids="$work/$fixture.pids"
  rm -f "$pids"
  # shellcheck disable=SC2086
  LV_FAKE_GTEST_PIDS="$pids" bash "$src/scripts/run-gtest.sh" $options --launcher "$here/fake_gtest.sh" \
    "$here/gtest/$fixture.txt" "$work/$fixture.results" >"$work/$fixture.log" 2>&1
  got=$?
  results="$(cut -d' ' -f1,2 "$work/$fixture.results" | LC_ALL=C sort | paste -sd';')"
  problems=()
  [ "$got" -eq "$status" ] || problems+=("exit status $got, expected $status")
  [ "$results" = "$expected" ] || problems+=("results \"$results\", expected \"$expected\"")
  grep -qF -- "$line" "$work/$fixture.log" || problems+=("no line \"$line\" in its report")
  check_ended "$pids"
  # The nap holder lets go within seconds by itself; what it saw belongs to
  # the row's report.
  if [ -f "$pids.holder" ]; then
    for _ in $(seq 100); do kill -0 "$(cat "$pids.holder")" 2>/dev/null || break; sleep 0.1; done
    sed 's/^/  holder: /' "$pids.holder.log" >>"$work/$fixture.log"
    rm -f "$pids.holder"
  fi
  report "$fixture $options" "$work/$fixture.log"
done

# Ended from outside (ctest at its timeout, Ctrl+C, a closed terminal) while
# its program hangs in a child: the program and the child go with it. INT
# is left at its default for the runner, as a terminal's Ctrl+C finds it
# (a background job of a script would start with INT ignored).
for sig in TERM INT HUP; do
  pids="$work/signal-$sig.pids"
  rm -f "$pids"
  LV_FAKE_GTEST_PIDS="$pids" env --default-signal=INT bash "$src/scripts/run-gtest.sh" --launcher "$here/fake_gtest.sh" \
    "$here/gtest/hang.txt" "$work/signal-$sig.results" >"$work/signal-$sig.log" 2>&1 &
  runner=$!
  for _ in $(seq 300); do [ -s "$pids" ] && break; sleep 0.1; done
  kill -"$sig" "$runner"
  wait "$runner"
  got=$?
  problems=()
  [ -s "$pids" ] || problems+=("the program never reached its hanging case")
  [ "$got" -ge 128 ] || problems+=("exit status $got, expected one of a runner ended by a signal")
  grep -qF "the runner was ended by SIG$sig" "$work/signal-$sig.log" || problems+=("no line saying it was ended by SIG$sig")
  check_ended "$pids"
  report "runner ended by SIG$sig" "$work/signal-$sig.log"
done

# What an isolated program's cases are registered from: the tests it would
# run, disabled ones left out.
listed="$(bash "$src/scripts/run-gtest.sh" --list --run-limit 60 --launcher "$here/fake_gtest.sh" "$here/gtest/disabled.txt" 2>&1)"
if [ "$listed" = Math.Adds ]; then
  echo "ok   --list disabled"
else
  bad=1
  echo "FAIL --list disabled: listed \"$listed\", expected \"Math.Adds\""
fi
exit "$bad"
