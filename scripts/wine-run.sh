#!/bin/bash
# Runs one Windows program under the project's Wine bench (ctest's emulator).
# The bench (Xvfb + wineserver + prefix) is started by scripts/wine-bench.sh.
# Carriage returns are dropped from standard output so that tools parsing it
# (GoogleTest discovery, diff) see plain lines.
set -o pipefail
source "$(dirname "$0")/wine-env.sh"
if [ -t 1 ]; then
  exec wine "$@"
fi
wine "$@" | tr -d '\r'
