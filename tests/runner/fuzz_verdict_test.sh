#!/bin/bash
# The fuzzing verdict (scripts/run-fuzz.sh) on made-up targets
# (fake_fuzzer.sh): each row is a target, the verdict's exit status and a
# line its report must hold. Every row runs twice: with the idle scheduling
# class and where it is refused (a chrt that refuses it comes first in PATH),
# which must change no verdict.
#   tests/runner/fuzz_verdict_test.sh SOURCE_DIR
set -uo pipefail
src="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/lv-fuzz-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/refusing"
printf '#!/bin/sh\necho "chrt: failed to set pid 0'"'"'s policy: Operation not permitted" >&2\nexit 1\n' >"$work/refusing/chrt"
chmod +x "$work/refusing/chrt"

cases=(
  "steady|0|-- steady: 5000 inputs"
  "starved_input|0|timeout-5e1f ran over 10 s beside the other work and"
  "slow_input|1|timeout-5e1f also fails alone (status 70"
  "crash|1|fuzz target crash found a fault (status 1"
  "idle|1|fuzz target idle ran 3 inputs, fewer than 100"
  "no_start|1|fuzz target no_start found a fault (status 1; inputs: none kept)"
)

bad=0
for path in "" "$work/refusing"; do
  for row in "${cases[@]}"; do
    IFS='|' read -r behaviour status line <<<"$row"
    target="$work/bin/fuzz_$behaviour"
    ln -sf "$src/tests/runner/fake_fuzzer.sh" "$target"
    dir="$work/run/$behaviour"
    PATH="${path:+$path:}$PATH" bash "$src/scripts/run-fuzz.sh" run "$target" "$dir" 1 >"$work/log" 2>&1
    bash "$src/scripts/run-fuzz.sh" verdict "$target" "$dir" >>"$work/log" 2>&1
    got=$?
    problems=()
    [ "$got" -eq "$status" ] || problems+=("exit status $got, expected $status")
    grep -qF -- "$line" "$work/log" || problems+=("no line \"$line\" in its report")
    if [ -n "$path" ] && [ "$got" -eq 0 ] && ! grep -q "idle scheduling class is refused" "$work/log"; then
      problems+=("the refused idle class is not reported")
    fi
    label="$behaviour${path:+ (idle class refused)}"
    if [ ${#problems[@]} -gt 0 ]; then
      bad=1
      echo "FAIL $label:"
      printf '  %s\n' "${problems[@]}"
      sed 's/^/  | /' "$work/log"
    else
      echo "ok   $label"
    fi
  done
done
exit "$bad"
