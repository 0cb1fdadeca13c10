#!/bin/bash
# Runs one Windows program under the project's Wine bench (ctest's emulator).
# The bench (Xvfb + wineserver + prefix) is started by scripts/wine-bench.sh.
# Carriage returns are dropped from standard output so that tools parsing it
# (GoogleTest discovery, diff) see plain lines. Output goes through a file,
# not a pipe: a Wine service process started on the way can inherit a pipe
# and keep it open long after the program ended. Standard output is passed
# on as the program writes it (scripts/run-gtest.sh watches which test is
# running), standard error when it has ended. (Started in the background,
# the program keeps this script's standard input.)
source "$(dirname "$0")/wine-env.sh"
if [ -t 1 ]; then
  exec wine "$@"
fi
out="$(mktemp "${TMPDIR:-/tmp}/lv-wine-out.XXXXXX")"
err="$out.err"
status="$out.status"
# Under load Wine may kill a program with SIGKILL while it unloads its
# libraries, after it has ended and reported; the launcher records the exit
# status Windows saw before that can happen. Wine sees the root folder as
# drive Z:.
launcher="$LV_ROOT/build/win/bin/wine_launch.exe"
# Copies what the program writes to standard output until process $1 ends,
# line by line (a caller that ends this script mid-run keeps every line
# printed so far), and gives its exit status.
pass_on() {
  tail -c +1 -s 0.2 --pid="$1" -f "$out" 2>/dev/null | sed -u 's/\r$//'
  wait "$1"
}
if [ -f "$launcher" ] && [[ "$1" == *.exe ]] && [[ "$(basename "$1")" != wine_launch.exe ]]; then
  program="$(realpath "$1")"
  shift
  launch() {
    LV_WINE_STATUS="Z:${status//\//\\}" wine "$launcher" "Z:${program//\//\\}" "$@" <&0 >"$out" 2>"$err" &
    pass_on $!
  }
  launch "$@"
  rc=$?
  # Nothing recorded and not a word printed: Wine did not get as far as
  # starting the program. That is the bench failing, not the program; try
  # once more.
  if [ ! -s "$status" ] && [ ! -s "$out" ] && [ ! -s "$err" ] && [ "$rc" -ne 0 ]; then
    launch "$@"
    rc2=$?
    echo "wine-run: Wine ended with status $rc before starting the program; started it again" >>"$err"
    rc=$rc2
  fi
  if [ -s "$status" ]; then
    code="$(tr -d '\r\n' <"$status")"
    if [ "$rc" -ne 0 ] && [ "$code" = 0 ]; then
      echo "wine-run: the program ended with status 0; Wine ended after it with status $rc" >>"$err"
    fi
    rc=$(( code == 0 ? 0 : (code & 255) == 0 ? 255 : code & 255 ))
  elif [ "$rc" -ne 0 ]; then
    echo "wine-run: the program's end was not recorded; Wine ended with status $rc" >>"$err"
  fi
else
  wine "$@" <&0 >"$out" 2>"$err" &
  pass_on $!
  rc=$?
fi
# Mesa's GL dispatch library can abort while Wine tears down a process whose
# Direct2D windows drew through OpenGL: after the program has finished and
# reported. A test program that reported every test passed and died only of
# that abort has passed; anything else keeps its exit status.
if [ "$rc" -ge 128 ] && grep -q 'GLdispatch.c.*DispatchCurrentUnref' "$err" &&
  tr -d '\r' <"$out" | grep -q '^\[  PASSED  \]' && ! tr -d '\r' <"$out" | grep -q '^\[  FAILED  \]'; then
  echo "wine-run: the tests passed; the GL dispatch library aborted at process exit (status $rc)" >>"$err"
  rc=0
fi
tr -d '\r' <"$err" >&2
rm -f "$out" "$err" "$status"
exit $rc
