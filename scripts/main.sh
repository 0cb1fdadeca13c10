#!/bin/bash
# Builds everything and runs the main job through the simulated host:
# fxhost loads Lumivane.aex and drives it.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${LV_BUILD:-$ROOT/build}"

bash "$ROOT/scripts/build.sh"
bash "$ROOT/scripts/wine-bench.sh" start
trap 'bash "$ROOT/scripts/wine-bench.sh" stop' EXIT
"$ROOT/scripts/wine-run.sh" "$BUILD/win/bin/fxhost.exe" info
