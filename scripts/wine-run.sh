#!/bin/bash
# Runs one Windows program under the project's Wine bench (ctest's emulator).
# The bench (Xvfb + wineserver + prefix) is started by scripts/wine-bench.sh.
# Carriage returns are dropped from standard output so that tools parsing it
# (GoogleTest discovery, diff) see plain lines. Output goes through a file,
# not a pipe: a Wine service process started on the way can inherit a pipe
# and keep it open long after the program ended.
source "$(dirname "$0")/wine-env.sh"
if [ -t 1 ]; then
  exec wine "$@"
fi
out="$(mktemp "${TMPDIR:-/tmp}/lv-wine-out.XXXXXX")"
err="$out.err"
wine "$@" >"$out" 2>"$err"
rc=$?
# Mesa's GL dispatch library can abort while Wine tears down a process whose
# Direct2D windows drew through OpenGL: after the program has finished and
# reported. A test program that reported every test passed and died only of
# that abort has passed; anything else keeps its exit status.
if [ "$rc" -ge 128 ] && grep -q 'GLdispatch.c.*DispatchCurrentUnref' "$err" &&
  tr -d '\r' <"$out" | grep -q '^\[  PASSED  \]' && ! tr -d '\r' <"$out" | grep -q '^\[  FAILED  \]'; then
  echo "wine-run: the tests passed; the GL dispatch library aborted at process exit (status $rc)" >>"$err"
  rc=0
fi
tr -d '\r' <"$out"
tr -d '\r' <"$err" >&2
rm -f "$out" "$err"
exit $rc
