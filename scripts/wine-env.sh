# Sourced by the Wine scripts: where the throwaway prefix and the display live.
# Everything stays inside the build folder; nothing outside the clone is kept.
LV_ROOT="${LV_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
LV_WINE_DIR="${LV_WINE_DIR:-$LV_ROOT/build/wine}"
export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$LV_WINE_DIR/prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
# No Mono or Gecko install prompts in a bare prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Tests that write to Documents must not touch the real home folder.
export HOME="$LV_WINE_DIR/home"
if [ -f "$LV_WINE_DIR/display" ]; then
  export DISPLAY=":$(cat "$LV_WINE_DIR/display")"
fi
