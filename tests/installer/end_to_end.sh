#!/bin/bash
# The installer end to end, in a Wine prefix of its own (made once under the
# build folder and reused) with its own HOME and three host versions in the
# local machine's registry, one of them unlisted. installer_e2e_driver.exe
# starts twinstaller.exe, which relaunches itself elevated, and clicks
# through the wizard with one version unticked. Then the disk is checked:
# each chosen plug-in folder holds Tarnwell\Lumivane.aex equal to the built
# plug-in, the unticked one nothing; Documents holds the stock asset tree
# byte for byte with its packed times and nothing else; nothing else is new
# in drive_c apart from the all-users Tarnwell folder and Wine's own folders.
#   end_to_end.sh WIN_BIN_DIR STOCK_ASSET_DIR WORK_DIR
set -euo pipefail
BIN="$(cd "$1" && pwd)"
ASSETS="$(cd "$2" && pwd)"
mkdir -p "$3"
WORK="$(cd "$3" && pwd)"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"

# A prefix, HOME, wineserver and display of this test's own. On the bench's
# display, windows of tests running beside this one were mapped over the
# wizard and took the driver's press, and their pointer moves moved this
# one's pointer.
LV_ROOT="$ROOT" source "$ROOT/scripts/wine-env.sh"
export WINEPREFIX="$WORK/prefix"
export HOME="$WORK/home"
mkdir -p "$WORK" "$HOME/Documents"
lv_start_xvfb "$WORK/xvfb.pid" "$WORK/xvfb.log"
finish() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$(cat "$WORK/xvfb.pid")" 2>/dev/null || true
}
trap finish EXIT
log="$WORK/log"
: >"$log"
wine_quiet() { wine "$@" </dev/null >>"$log" 2>&1; }

if [ ! -f "$WINEPREFIX/.lv-ready" ]; then
  rm -rf "$WINEPREFIX"
  wineboot -i </dev/null >>"$log" 2>&1 || true
  wineserver -w
  for face in Verdana Tahoma Arial; do
    wine_quiet reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d 'DejaVu Sans' /f
  done
  wineserver -w
  touch "$WINEPREFIX/.lv-ready"
fi
wineserver -p >/dev/null 2>&1 || true
lv_unmanaged_windows
wineboot </dev/null >>"$log" 2>&1 || true

C="$WINEPREFIX/drive_c"
user_dir="$(find "$C/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)"
docs="$HOME/Documents"
hosts=("Hosts/CC/Support Files/Plug-ins" "Hosts/CC2018/Support Files/Plug-ins"
  "Program Files/Adobe/Adobe After Effects 2020/Support Files/Plug-ins")
# What an earlier run left.
rm -rf "$C/Hosts" "$C/Program Files/Adobe" "$C/ProgramData/Tarnwell" "$docs/Tarnwell"
for h in "${hosts[@]}"; do mkdir -p "$C/$h"; done
wine_quiet reg delete 'HKLM\Software\Adobe' /f || true
subkeys=(12 15.0 17.0)
for i in 0 1 2; do
  wine_quiet reg add "HKLM\\Software\\Adobe\\After Effects\\${subkeys[$i]}" /v PluginInstallPath /t REG_SZ \
    /d "C:\\${hosts[$i]//\//\\}" /f
done

listing() {
  (cd "$C" && find . -path ./windows -prune -o -path './users/*/AppData' -prune -o -path './users/*/Temp' -prune \
    -o -print | sort)
}
listing >"$WORK/before"

echo "== running the installer"
set +e
wine "$BIN/installer_e2e_driver.exe" "$(winepath -w "$BIN/twinstaller.exe" 2>/dev/null)" \
  "$(winepath -w "$WORK/failure.png" 2>/dev/null)" </dev/null \
  >"$WORK/driver.out" 2>"$WORK/driver.err"
status=$?
set -e
tr -d '\r' <"$WORK/driver.out"
tr -d '\r' <"$WORK/driver.err" | grep -v -E '^(fixme|err|warn):' >&2 || true
[ "$status" -eq 0 ] || { echo "FAILED: the driver exited with $status"; exit 1; }

fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
unticked="$(tr -d '\r' <"$WORK/driver.out" | sed -n 's/^unticking //p')"
for h in "${hosts[@]}"; do
  if [[ "$h" == *"/$unticked/"* ]]; then
    check "[ ! -e \"$C/$h/Tarnwell\" ]" "the unticked $h received something"
  else
    check "cmp -s \"$C/$h/Tarnwell/Lumivane.aex\" \"$BIN/Lumivane.aex\"" "$h holds the built plug-in"
    check "[ \"\$(ls -A \"$C/$h\")\" = Tarnwell ] && [ \"\$(ls -A \"$C/$h/Tarnwell\")\" = Lumivane.aex ]" \
      "$h holds Tarnwell\\Lumivane.aex alone"
  fi
done
check "diff -r \"$ASSETS\" \"$docs\" >/dev/null" "Documents equals the stock asset tree"
# Whole seconds: the package keeps times to the second.
times_of() { (cd "$1" && find . -type f -printf '%T@ %P\n' | sed -E 's/^([0-9]+)[.][0-9]* /\1 /' | sort); }
check "diff <(times_of \"$ASSETS\") <(times_of \"$docs\") >/dev/null" "the unpacked files carry the packed times"
check "[ -d \"$C/ProgramData/Tarnwell\" ]" "the all-users Tarnwell folder exists"

listing >"$WORK/after"
expected_new="$WORK/expected_new"
{
  echo ./ProgramData/Tarnwell
  for h in "${hosts[@]}"; do
    [[ "$h" == *"/$unticked/"* ]] && continue
    echo "./$h/Tarnwell"
    echo "./$h/Tarnwell/Lumivane.aex"
  done
} | sort >"$expected_new"
check "diff <(comm -13 \"$WORK/before\" \"$WORK/after\") \"$expected_new\"" "nothing else is new in drive_c"
[ "$fail" -eq 0 ] && echo "end to end: passed"
exit "$fail"
