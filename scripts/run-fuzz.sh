#!/bin/bash
# Fuzzes one libFuzzer target beside other work, and gives its verdict
# afterwards (scripts/test.sh runs every target this way).
#   scripts/run-fuzz.sh run TARGET WORK SECONDS [SEEDS]
#   scripts/run-fuzz.sh verdict TARGET WORK
# "run" fuzzes for SECONDS of wall time from a copy of the seed folder, at
# the lowest priority the system grants: the idle class where it is allowed,
# else only the highest niceness. It takes the processor time the work
# beside it leaves, which on a loaded machine can starve one input for many
# seconds.
# "verdict" (run when the work beside has ended) prints how many inputs the
# target ran and fails when
#   - it found a crash, a leak or an out-of-memory input, or ended for any
#     other reason than the time running out;
#   - an input ran longer than the timeout and does so again when run alone:
#     the timeout is wall-clock, so only the run alone tells a slow input
#     from a starved one;
#   - it ran fewer than LV_FUZZ_MIN_INPUTS inputs (default 100): it did not
#     really fuzz.
set -uo pipefail
timeout_seconds=10
limits=(-timeout="$timeout_seconds" -rss_limit_mb=2048)
what="$1" target="$(realpath -s "$2")" work="$(realpath -s "$3")"
name="$(basename "$target")"; name="${name#fuzz_}"

case "$what" in
  run)
    seconds="$4" seeds="${5:-}"
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/artifacts"
    [ -n "$seeds" ] && [ -d "$seeds" ] && cp -r "$seeds/." "$work/corpus/"
    low=(nice -n 19)
    if chrt --idle 0 true 2>/dev/null; then
      low=(chrt --idle 0 nice -n 19)
    else
      echo "the idle scheduling class is refused here; fuzzed at niceness 19" >"$work/priority"
    fi
    (cd "$work" && exec "${low[@]}" "$target" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" corpus >fuzz.log 2>&1)
    echo $? >"$work/status"
    ;;
  verdict)
    status="$(cat "$work/status" 2>/dev/null || echo none)"
    inputs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log" 2>/dev/null | tail -1)"
    inputs="${inputs:-0}"
    minimum="${LV_FUZZ_MIN_INPUTS:-100}"
    echo "-- $name: $inputs inputs$( [ -f "$work/priority" ] && echo " ($(cat "$work/priority"))")"
    shopt -s nullglob
    faults=("$work"/artifacts/crash-* "$work"/artifacts/leak-* "$work"/artifacts/oom-*)
    slow=("$work"/artifacts/timeout-*)
    verdict=0
    if [ "$status" != 0 ]; then
      if [ ${#faults[@]} -gt 0 ] || [ ${#slow[@]} -eq 0 ] || [ "$status" != 70 ]; then
        echo "fuzz target $name found a fault (status $status; inputs: ${faults[*]:-none kept}):"
        tail -60 "$work/fuzz.log"
        verdict=1
      else
        for input in "${slow[@]}"; do
          start=$(date +%s.%N)
          "$target" "${limits[@]}" "$input" >"$input.alone.log" 2>&1
          rc=$?
          took=$(echo "$start $(date +%s.%N)" | awk '{ printf "%.1f", $2 - $1 }')
          if [ "$rc" -eq 0 ]; then
            echo "   $(basename "$input") ran over ${timeout_seconds} s beside the other work and ${took} s alone: starved, not a fault"
          else
            echo "fuzz target $name found a fault: $(basename "$input") also fails alone (status $rc after ${took} s):"
            tail -40 "$input.alone.log"
            verdict=1
          fi
        done
      fi
    fi
    if [ "$verdict" -eq 0 ] && [ "$inputs" -lt "$minimum" ]; then
      echo "fuzz target $name ran $inputs inputs, fewer than $minimum: it was not fuzzed"
      tail -20 "$work/fuzz.log"
      verdict=1
    fi
    exit "$verdict"
    ;;
  *)
    echo "usage: run-fuzz.sh run TARGET WORK SECONDS [SEEDS] | verdict TARGET WORK" >&2
    exit 2
    ;;
esac
