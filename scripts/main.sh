#!/bin/bash
# Builds what the main job needs and runs it through the simulated host:
# fxhost loads Lumivane.aex and renders the built-in flare into a picture.
# (scripts/test.sh builds the rest.)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${LV_BUILD:-$ROOT/build}"

bash "$ROOT/scripts/build.sh" main
bash "$ROOT/scripts/wine-bench.sh" start
trap 'bash "$ROOT/scripts/wine-bench.sh" stop' EXIT
"$ROOT/scripts/wine-run.sh" "$BUILD/win/bin/fxhost.exe" render --size 1920x1080 --depth 16 --mode on-black \
  --light 0.3,0.3 --out "$BUILD/flare.png"
echo "The flare is in $BUILD/flare.png"
