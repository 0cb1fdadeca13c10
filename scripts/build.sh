#!/bin/bash
# Builds everything: set-up (packages, libpng, GLEW), then
#   build/native : clang with sanitizers — portable libraries, their tests,
#                  fuzz targets, build tools (the package packer);
#   build/win    : mingw-w64 — Lumivane.aex, fxhost.exe, twinstaller.exe,
#                  and the test programs that run under Wine.
# "scripts/build.sh main" builds only what the main job needs: the native
# tools the Windows build runs and the stock asset package (which fxhost lays
# out as the installer does), then Lumivane.aex, fxhost.exe and the Wine
# launcher (and what they link). Without it, everything.
# LV_BUILD overrides the build folder (default: build/ in the clone).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${LV_BUILD:-$ROOT/build}"
JOBS="${LV_JOBS:-$(nproc)}"
native_targets=()
win_targets=()
if [ "${1:-}" = main ]; then
  native_targets=(--target lv_make_theme lv_make_button_pictures lv_make_splash_picture lv_embed_shaders lv_assets)
  win_targets=(--target Lumivane fxhost wine_launch)
fi

bash "$ROOT/scripts/setup.sh"

cmake -S "$ROOT" -B "$BUILD/native" -G "Unix Makefiles" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DLV_SANITIZE=ON -DLV_FUZZ=ON >/dev/null
cmake --build "$BUILD/native" -j"$JOBS" "${native_targets[@]}"

cmake -S "$ROOT" -B "$BUILD/win" -G "Unix Makefiles" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DLV_DEPS_PREFIX="$BUILD/deps/prefix" \
  -DLV_NATIVE_TOOLS="$BUILD/native/tools" >/dev/null
cmake --build "$BUILD/win" -j"$JOBS" "${win_targets[@]}"
