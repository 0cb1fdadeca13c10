# Sourced by the Wine scripts: where the throwaway prefix and the display live.
# Everything stays inside the build folder; nothing outside the clone is kept.
LV_ROOT="${LV_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
LV_WINE_DIR="${LV_WINE_DIR:-$LV_ROOT/build/wine}"
export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$LV_WINE_DIR/prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
# No Mono or Gecko install prompts in a bare prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Wine decodes a program's command line and every Unix file name with the
# character set of the Unix locale: under C or POSIX it keeps only the low
# seven bits of each byte, so "é" or "日本" in a path name other files. The
# bench runs under UTF-8 whatever the caller's locale (Windows' ANSI code
# page stays 1252 under C.UTF-8).
export LC_ALL=C.UTF-8
# Tests that write to Documents must not touch the real home folder.
export HOME="$LV_WINE_DIR/home"

# Starts an Xvfb with a 24-bit visual and GLX (Mesa's llvmpipe gives OpenGL
# 4.5) on a display number Xvfb picks itself, so two callers never race for
# one, and exports DISPLAY. Writes its pid to PIDFILE and the number to
# PIDFILE.display.   lv_start_xvfb PIDFILE LOG
lv_start_xvfb() {
  rm -f "$1.display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX -nolisten tcp 3>"$1.display" >"$2" 2>&1 &
  echo $! >"$1"
  local _
  for _ in $(seq 100); do
    if grep -q '^[0-9][0-9]*$' "$1.display" 2>/dev/null; then
      export DISPLAY=":$(cat "$1.display")"
      return 0
    fi
    kill -0 "$(cat "$1")" 2>/dev/null || break
    sleep 0.1
  done
  echo "could not start Xvfb (see $2)" >&2
  return 1
}

if [ -f "$LV_WINE_DIR/display" ]; then
  export DISPLAY=":$(cat "$LV_WINE_DIR/display")"
fi

# Top-level windows are left to Wine rather than to a window manager, as the
# bench has none: a managed window that is hidden makes Wine wait two
# seconds for a manager to withdraw it, on every end of a modal loop. The
# pictures are the same either way (the screenshot tests pass unchanged).
lv_unmanaged_windows() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1 || true
}
