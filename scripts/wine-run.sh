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
tr -d '\r' <"$out"
tr -d '\r' <"$err" >&2
rm -f "$out" "$err"
exit $rc
