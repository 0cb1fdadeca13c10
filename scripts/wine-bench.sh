#!/bin/bash
# Starts (or reuses) the Wine test bench:
#   - one Xvfb (see lv_start_xvfb in wine-env.sh),
#   - a Wine prefix inside build/wine (created on first use, ~25 s),
#     with Verdana, Tahoma and Arial mapped to DejaVu Sans,
#   - one persistent wineserver, so each program starts in well under a second.
# Usage: scripts/wine-bench.sh start|stop
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
mkdir -p "$LV_WINE_DIR" "$HOME/Documents"

start_xvfb() {
  if [ -f "$LV_WINE_DIR/display" ] && [ -f "$LV_WINE_DIR/xvfb.pid" ] && kill -0 "$(cat "$LV_WINE_DIR/xvfb.pid")" 2>/dev/null; then
    export DISPLAY=":$(cat "$LV_WINE_DIR/display")"
    return
  fi
  lv_start_xvfb "$LV_WINE_DIR/xvfb.pid" "$LV_WINE_DIR/xvfb.log" || exit 1
  cp "$LV_WINE_DIR/xvfb.pid.display" "$LV_WINE_DIR/display"
}

init_prefix() {
  if [ -f "$WINEPREFIX/.lv-ready" ]; then return; fi
  echo "wine-bench: creating the Wine prefix (first use takes a while)"
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  local face
  for face in Verdana Tahoma Arial; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d 'DejaVu Sans' /f >/dev/null 2>&1
  done
  wineserver -w
  touch "$WINEPREFIX/.lv-ready"
}

case "${1:-start}" in
  start)
    start_xvfb
    init_prefix
    # keep one wineserver alive for the whole run, and start Wine's service
    # processes now, detached from any caller's output
    wineserver -p >/dev/null 2>&1 || true
    # A program that faults must end at once, with the debugger's backtrace
    # on its standard error: Wine's crash dialog on the bench's display
    # would wait for a click that never comes, and the test (or benchmark)
    # would hang until ctest's timeout or for ever. Set at every start so
    # that a prefix made before this line gets it too.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1 || true
    lv_unmanaged_windows
    wineboot </dev/null >/dev/null 2>&1 || true
    ;;
  stop)
    wineserver -k >/dev/null 2>&1 || true
    if [ -f "$LV_WINE_DIR/xvfb.pid" ]; then kill "$(cat "$LV_WINE_DIR/xvfb.pid")" 2>/dev/null || true; rm -f "$LV_WINE_DIR/xvfb.pid" "$LV_WINE_DIR/xvfb.pid.display" "$LV_WINE_DIR/display"; fi
    ;;
esac
