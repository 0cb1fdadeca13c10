#!/bin/bash
# Fails when a source file includes across a layer boundary it must not
# cross, or when portable code includes a Windows header. The rules are the
# table in docs/architecture.md ("Layers"); this script is their one check.
set -uo pipefail
ROOT="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$ROOT"

# folder prefix  |  include prefixes it must not use
RULES=(
  "sdk/|engine/ host/ editor/ wintk/ twsdk/ installer/ fxhost/ common/"
  "common/|engine/ host/ editor/ wintk/ twsdk/ installer/ fxhost/ sdk/"
  "twsdk/ui/core/|twsdk/ui/platform/ twsdk/ui/widgets/"
  "installer/package/|installer/app/"
  "twsdk/ui/|engine/ host/ editor/ wintk/ installer/ fxhost/ sdk/"
  "engine/|host/ editor/ wintk/ installer/ fxhost/ sdk/"
  "wintk/|engine/ host/ editor/ installer/ fxhost/ sdk/"
  "editor/|host/ fxhost/ installer/"
  "installer/|engine/ host/ editor/ wintk/ fxhost/ sdk/"
  "host/render_math/|editor/ wintk/ installer/ fxhost/"
  "tools/|host/ editor/ wintk/ fxhost/"
)

# Portable folders: no Windows header, except in a platform file (a name
# ending in _win32, or a folder named platform/ or gpu/).
PORTABLE=(sdk/ common/ engine/ twsdk/ui/ installer/ host/render_math/ tools/)
WIN_HEADERS='#[[:space:]]*include[[:space:]]*<(windows|winbase|wingdi|winuser|winreg|shlobj|shellapi|objbase|ole2|commctrl|gdiplus|d2d1|dwrite|wincodec|dbghelp|imm|GL/gl|GL/glew|GL/wglew)[^>]*>'

fail=0
sources() { git ls-files -- "$1" 2>/dev/null | grep -E '\.(c|cc|cpp|h|hpp|inl)$'; }

for rule in "${RULES[@]}"; do
  folder="${rule%%|*}"; banned="${rule#*|}"
  for f in $(sources "$folder"); do
    for b in $banned; do
      if grep -nE "#[[:space:]]*include[[:space:]]*\"$b" "$f" >/dev/null; then
        grep -nE "#[[:space:]]*include[[:space:]]*\"$b" "$f" | sed "s#^#$f:#; s#\$#   <- $folder may not include $b#"
        fail=1
      fi
    done
  done
done

# The host layer reaches the editor through one header only.
for f in $(sources host/); do
  if grep -nE '#[[:space:]]*include[[:space:]]*"editor/' "$f" | grep -v '"editor/editor_api.h"' >/dev/null; then
    grep -nE '#[[:space:]]*include[[:space:]]*"editor/' "$f" | grep -v '"editor/editor_api.h"' |
      sed "s#^#$f:#; s#\$#   <- host/ includes the editor only through editor/editor_api.h#"
    fail=1
  fi
done

for folder in "${PORTABLE[@]}"; do
  for f in $(sources "$folder"); do
    case "$f" in
      *_win32.*|*/platform/*|*/gpu/*) continue ;;
    esac
    if grep -nE "$WIN_HEADERS" "$f" >/dev/null; then
      grep -nE "$WIN_HEADERS" "$f" | sed "s#^#$f:#; s#\$#   <- portable code includes a Windows header#"
      fail=1
    fi
  done
done

[ $fail -eq 0 ] && echo "layers: ok"
exit $fail
