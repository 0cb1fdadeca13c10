#!/bin/bash
# A made-up GoogleTest program for the runner's tests: prints what a real
# one prints, case by case, as its fixture says.
#   fake_gtest.sh FIXTURE [--gtest_list_tests] [--gtest_filter=A:B*] [...]
# FIXTURE lists one case a line: "Suite.Name BEHAVIOUR [MESSAGE]", where
# BEHAVIOUR is pass, fail, fail-param (a parameterised case's failure line),
# fail-typed, fail-unless-alone (fails when run with the others, passes when
# selected by name), skip, crash (ends the process mid-case), hang or
# vanish (removes the folder its output goes to, as a cleaner of the
# machine's temporary files might, and passes). A line
# "@mute" makes the program list its cases and then run none of them;
# "@hang-start" makes it hang before its first case, "@hang-exit" after its
# last, and "@exit N" exit with status N after its cases all passed (a fault
# in a suite's teardown or at exit). Disabled cases are listed but not run,
# as GoogleTest does. A program that hangs writes its process number and
# its child's to the file LV_FAKE_GTEST_PIDS names, so that the runner's
# test can see both were ended.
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
  [ "$test" = @hang-start ] && { hang_at=start; continue; }
  [ "$test" = @hang-exit ] && { hang_at=exit; continue; }
  [ "$test" = @exit ] && { exit_status="$behaviour"; continue; }
  selected "$test" || continue
  cases+=("$test"); behaviours+=("$behaviour"); messages+=("$message")
done <"$fixture"

if [ "$list" = 1 ]; then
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

hang() {
  sleep 600 &
  [ -n "${LV_FAKE_GTEST_PIDS:-}" ] && echo "$$ $!" >>"$LV_FAKE_GTEST_PIDS"
  wait
  exit 9
}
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
