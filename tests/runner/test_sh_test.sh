#!/bin/bash
# The whole run (scripts/test.sh) on made-up build trees: a copy of the
# script beside stand-ins for the build, the Wine bench and the fuzzing,
# run on trees whose ctest files hold the tests each row names. Each row:
# the native tree's tests, the Windows tree's, the exit status the run must
# give (0 or "fail") and lines its report must hold (joined by ";").
#   tests/runner/test_sh_test.sh SOURCE_DIR
set -uo pipefail
src="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/lv-test-sh.XXXXXX")"
trap 'rm -rf "$work"' EXIT

root="$work/root"
mkdir -p "$root/scripts"
cp "$src/scripts/test.sh" "$root/scripts/"
for stand_in in build.sh wine-bench.sh run-fuzz.sh; do
  printf '#!/bin/bash\nexit 0\n' >"$root/scripts/$stand_in"
done

# A Windows program that writes its results as scripts/run-gtest.sh does:
# one file for a program run in one process, one per case for a program
# run one process per case.
cat >"$work/writes_results.sh" <<'END'
mkdir -p "$1/host_tests"
printf 'passed Math.Adds 3\nskipped Disk.Times 0 no creation times here\n' >"$1/common_tests.txt"
echo 'passed Load.Once 12' >"$1/host_tests/Load.Once.txt"
echo 'skipped Load.Golden 4 golden picture written' >"$1/host_tests/Load.Golden.txt"
END
# The ctest file of the tree $2, holding the tests $1 names.
ctest_file() {
  case "$1" in
    none) : ;;
    passes) echo 'add_test(passes true)' ;;
    writes-results) echo "add_test(programs bash [[$work/writes_results.sh]] [[$2/test-results]])" ;;
  esac >"$2/CTestTestfile.cmake"
}

cases=(
  "none|none|fail|No tests were found"
  "passes|none|fail|No tests were found"
  "none|passes|fail|No tests were found"
  "passes|writes-results|0|passed   host_tests Load.Once (12 ms);cases: 2 passed, 0 failed, 2 skipped;skipped  host_tests Load.Golden: golden picture written;skipped  common_tests Disk.Times: no creation times here"
)

bad=0
n=0
for row in "${cases[@]}"; do
  n=$((n + 1))
  IFS='|' read -r native win status lines <<<"$row"
  build="$work/build$n"
  mkdir -p "$build/native" "$build/win"
  ctest_file "$native" "$build/native"
  ctest_file "$win" "$build/win"
  LV_BUILD="$build" LV_JOBS=2 bash "$root/scripts/test.sh" >"$work/run$n.log" 2>&1
  got=$?
  problems=()
  if [ "$status" = fail ]; then
    [ "$got" -ne 0 ] || problems+=("the run passed")
  else
    [ "$got" -eq "$status" ] || problems+=("exit status $got, expected $status")
  fi
  IFS=';' read -ra wanted <<<"$lines"
  for line in "${wanted[@]}"; do
    grep -qF -- "$line" "$work/run$n.log" || problems+=("no line \"$line\" in its report")
  done
  label="native tests: $native, Windows tests: $win"
  if [ ${#problems[@]} -gt 0 ]; then
    bad=1
    echo "FAIL $label:"
    printf '  %s\n' "${problems[@]}"
    sed 's/^/  | /' "$work/run$n.log"
  else
    echo "ok   $label"
  fi
done
exit "$bad"
