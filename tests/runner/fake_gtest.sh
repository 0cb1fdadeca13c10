#!/bin/bash
# A made-up GoogleTest program for the runner's tests: prints what a real
# one prints, case by case, as its fixture says.
#   fake_gtest.sh FIXTURE [--gtest_list_tests] [--gtest_filter=A:B*] [...]
# FIXTURE lists one case a line: "Suite.Name BEHAVIOUR [MESSAGE]", where
# BEHAVIOUR is pass, fail, fail-param (a parameterised case's failure line),
# fail-typed, fail-unless-alone (fails when run with the others, passes when
# selected by name), skip, crash (ends the process mid-case), hang,
# vanish (removes the folder its output goes to, as a program that cleans
# the temporary folder it was given would, and passes) or end-at-nap
# (passes and ends the program at the one instant the runner is most
# fragile: just after it forked its one-second nap, while the nap is still
# a copy of the runner's shell; tests/runner/hold_fork.c, named by
# LV_FAKE_GTEST_HOLDER, holds the nap there). A line
# "@mute" makes the program list its cases and then run none of them;
# "@hang-list" makes it hang instead of listing them, "@hang-start" before
# its first case, "@hang-exit" after its last, and "@exit N" exit with
# status N after its cases all passed (a fault in a suite's teardown or at
# exit). Disabled cases are listed but not run, as GoogleTest does. A
# program that hangs writes its process number and its child's to the file
# LV_FAKE_GTEST_PIDS names, so that the runner's test can see both were
# ended; the holder's process number goes to that file's name with
# ".holder" added, and what it saw to ".holder.log".
fixture="$1"
shift
list=0
filter='*'
for arg in "$@"; do
  case "$arg" in
    --gtest_list_tests) list=1 ;;
    --gtest_filter=*) filter="${arg#--gtest_filter=}" ;;
  esac
done
selected() {
  local p
  IFS=: read -ra patterns <<<"$filter"
  for p in "${patterns[@]}"; do
    # shellcheck disable=SC2053
    [[ "$1" == $p ]] && return 0
  done
  return 1
}
cases=()
behaviours=()
messages=()
mute=0
hang_at=""
exit_status=0
while read -r test behaviour message; do
  [ -z "$test" ] && continue
  [ "$test" = @mute ] && { mute=1; continue; }
  [ "$test" = @hang-list ] && { hang_at=list; continue; }
  [ "$test" = @hang-start ] && { hang_at=start; continue; }
  [ "$test" = @hang-exit ] && { hang_at=exit; continue; }
  [ "$test" = @exit ] && { exit_status="$behaviour"; continue; }
  selected "$test" || continue
  cases+=("$test"); behaviours+=("$behaviour"); messages+=("$message")
done <"$fixture"

hang() {
  sleep 600 &
  [ -n "${LV_FAKE_GTEST_PIDS:-}" ] && echo "$$ $!" >>"$LV_FAKE_GTEST_PIDS"
  wait
  exit 9
}

# Returns once the runner (this program's parent) has forked its next nap
# and the holder holds it there.
hold_next_nap() {
  local ready="$LV_FAKE_GTEST_PIDS.ready" _
  rm -f "$ready"
  "$LV_FAKE_GTEST_HOLDER" "$PPID" "$ready" 3 >"$LV_FAKE_GTEST_PIDS.holder.log" 2>&1 </dev/null &
  echo "$!" >"$LV_FAKE_GTEST_PIDS.holder"
  for _ in $(seq 300); do
    [ -e "$ready" ] && return 0
    kill -0 "$!" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

if [ "$list" = 1 ]; then
  [ "$hang_at" = list ] && hang
  suite=""
  for test in "${cases[@]}"; do
    if [ "${test%%.*}." != "$suite" ]; then
      suite="${test%%.*}."
      echo "$suite"
    fi
    echo "  ${test#*.}"
  done
  exit 0
fi
[ "$mute" = 1 ] && exit 0

# GoogleTest's rule: a suite or a test whose name, or a part of it after a
# "/", starts with DISABLED_.
disabled() { [[ "$1" == DISABLED_* || "$1" == */DISABLED_* ]]; }
run_cases=()
run_behaviours=()
run_messages=()
disabled_count=0
for i in "${!cases[@]}"; do
  test="${cases[$i]}"
  if disabled "${test%%.*}" || disabled "${test#*.}"; then
    disabled_count=$((disabled_count + 1))
    continue
  fi
  run_cases+=("$test"); run_behaviours+=("${behaviours[$i]}"); run_messages+=("${messages[$i]}")
done
cases=("${run_cases[@]}"); behaviours=("${run_behaviours[@]}"); messages=("${run_messages[@]}")

[ "$hang_at" = start ] && hang
[ ${#cases[@]} -eq 0 ] && exit 0

echo "Running main() from gtest_main.cc"
echo "[==========] Running ${#cases[@]} tests from 1 test suite."
failed=()
for i in "${!cases[@]}"; do
  test="${cases[$i]}"
  echo "[ RUN      ] $test"
  case "${behaviours[$i]}" in
    pass) echo "[       OK ] $test (3 ms)" ;;
    fail)
      echo "fixture.cpp:12: Failure"
      echo "Expected equality of these values: 1 and 2"
      echo "[  FAILED  ] $test (4 ms)"; failed+=("$test") ;;
    fail-param)
      echo "fixture.cpp:20: Failure"
      echo "[  FAILED  ] $test, where GetParam() = (1, \"a b\") (5 ms)"; failed+=("$test, where GetParam() = (1, \"a b\")") ;;
    fail-typed)
      echo "fixture.cpp:21: Failure"
      echo "[  FAILED  ] $test, where TypeParam = int (6 ms)"; failed+=("$test, where TypeParam = int") ;;
    fail-unless-alone)
      if [ "$filter" = '*' ]; then
        echo "fixture.cpp:22: Failure"
        echo "[  FAILED  ] $test, where GetParam() = 1 (7 ms)"; failed+=("$test, where GetParam() = 1")
      else
        echo "[       OK ] $test (7 ms)"
      fi ;;
    skip)
      echo "fixture.cpp:30: Skipped"
      echo "${messages[$i]}"
      echo
      echo "[  SKIPPED ] $test (0 ms)" ;;
    crash) echo "wine: Unhandled page fault on read access to 0000000000000000"; exit 3 ;;
    hang) hang ;;
    end-at-nap)
      if hold_next_nap; then
        echo "[       OK ] $test (3 ms)"
      else
        echo "fixture.sh: the runner's nap was not caught (see $LV_FAKE_GTEST_PIDS.holder.log)"
        echo "[  FAILED  ] $test (3 ms)"; failed+=("$test")
      fi ;;
    vanish)
      rm -rf "$(dirname "$(readlink /proc/$$/fd/1)")"
      echo "[       OK ] $test (3 ms)" ;;
  esac
done
echo "[==========] ${#cases[@]} tests from 1 test suite ran. (40 ms total)"
if [ ${#failed[@]} -gt 0 ]; then
  echo "[  FAILED  ] ${#failed[@]} tests, listed below:"
  for f in "${failed[@]}"; do echo "[  FAILED  ] $f"; done
  exit 1
fi
echo "[  PASSED  ] ${#cases[@]} tests."
[ "$disabled_count" -gt 0 ] && echo "  YOU HAVE $disabled_count DISABLED TESTS"
[ "$hang_at" = exit ] && hang
exit "$exit_status"
