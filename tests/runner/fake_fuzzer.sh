#!/bin/bash
# A made-up libFuzzer target for the fuzzing verdict's tests: what it does
# is its name (fuzz_BEHAVIOUR, a link to this file).
#   steady        fuzzes 5000 inputs and ends when its time is up
#   starved_input an input runs over the timeout beside other work (status
#                 70, the input kept); alone it runs at once
#   slow_input    as starved_input, but alone it is as slow
#   crash         an input crashes (status 1, the input kept)
#   idle          ran 3 inputs in its time
#   no_start      ends at once with status 1, keeping nothing
behaviour="$(basename "$0")"; behaviour="${behaviour#fuzz_}"
prefix=""
inputs=()
for arg in "$@"; do
  case "$arg" in
    -artifact_prefix=*) prefix="${arg#-artifact_prefix=}" ;;
    -*) ;;
    *) inputs+=("$arg") ;;
  esac
done
stats() { echo "stat::number_of_executed_units: $1"; echo "stat::average_exec_per_sec:     $1"; }

if [ ${#inputs[@]} -gt 0 ] && [ -f "${inputs[0]}" ]; then
  # An input run alone.
  echo "Running: ${inputs[0]}"
  if [ "$behaviour" = slow_input ]; then
    echo "==1== ERROR: libFuzzer: timeout after 10 seconds"
    exit 70
  fi
  echo "Executed ${inputs[0]} in 2 ms"
  exit 0
fi
case "$behaviour" in
  steady) echo "#5000 DONE cov: 120 ft: 300 corp: 40/2Kb"; stats 5000 ;;
  starved_input | slow_input)
    echo "ALARM: working on the last Unit for 12 seconds"
    echo slow >"${prefix}timeout-5e1f"
    echo "==1== ERROR: libFuzzer: timeout after 12 seconds"
    stats 2400
    exit 70 ;;
  crash)
    echo "==1==ERROR: AddressSanitizer: heap-buffer-overflow"
    echo boom >"${prefix}crash-0bad"
    stats 800
    exit 1 ;;
  idle) echo "#3 DONE cov: 10 ft: 10 corp: 1/1b"; stats 3 ;;
  no_start) echo "chrt: failed to set pid 0's policy: Operation not permitted"; exit 1 ;;
esac
exit 0
