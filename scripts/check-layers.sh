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

# The editor's own layers, bottom to top: a file of the editor may include
# files of its own layer and of the layers below it, never above. A file
# belongs to the layer of the longest prefix below that names it. The
# portable core (tables and arithmetic, no window: lv_editor_core) is the
# bottom wherever its files live; the controls reach the window only through
# editor/controls/control_owner.h, the panels through
# editor/panels/panel_owner.h, both of which the window implements.
EDITOR_LAYERS=(
  "core|editor/editor_api.h editor/editor_settings editor/controls/label_text editor/controls/value_rules editor/controls/scroll_math editor/dialogs/color_math editor/panels/dock_layout editor/panels/stack_rules editor/panels/parameter_rules editor/panels/preset_catalogue editor/panels/preset_store editor/panels/thumbnail_bitmap editor/panels/browser_layout editor/panels/preview_geometry editor/windows/editor_commands editor/windows/tab_order editor/windows/window_geometry editor/windows/edit_history editor/windows/preferences_file editor/windows/system_report"
  "controls|editor/controls/"
  "dialogs|editor/dialogs/"
  "panels|editor/panels/"
  "tree dialogs|editor/dialogs/folder_select editor/dialogs/texture_browser editor/dialogs/preferences_window"
  "window|editor/"
)

# Portable folders: no Windows header, except in a platform file (a name
# ending in _win32, or a folder named platform/ or gpu/).
PORTABLE=(sdk/ common/ engine/ twsdk/ui/ installer/ host/render_math/ tools/)
WIN_HEADERS='#[[:space:]]*include[[:space:]]*<(windows|winbase|wingdi|winuser|winreg|shlobj|shellapi|objbase|ole2|commctrl|gdiplus|d2d1|dwrite|wincodec|dbghelp|imm|GL/gl|GL/glew|GL/wglew)[^>]*>'

# The toolkit's plug-in-only additions (its plug-in configuration), as path
# prefixes: folders or single files. The installer's build of the toolkit
# has none of them, so neither the installer nor the toolkit's shared code
# may include them; they may include each other.
PLUGIN_ONLY=(twsdk/ui/plugin/)
PLUGIN_ONLY_USERS_BANNED=(installer/ tools/ twsdk/ui/core/ twsdk/ui/platform/ twsdk/ui/widgets/)
# Plug-in code never installs an application theme: its widgets read their
# own sheets and then the built-in theme.
PLUGIN_CODE=(sdk/ common/ engine/ host/ editor/ wintk/ twsdk/ui/plugin/)

fail=0
# The sources of a folder: the files git tracks in a clone, every file in a
# plain tree (the rule tests check fixture trees that are not clones).
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$ROOT" ]; then
  sources() { git ls-files -- "$1" 2>/dev/null | grep -E '\.(c|cc|cpp|h|hpp|inl)$'; }
else
  sources() { [ -d "$1" ] && find "$1" -type f | grep -E '\.(c|cc|cpp|h|hpp|inl)$' | sort; }
fi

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

# The editor's layers: sets `layer` to the index of the layer with the
# longest prefix of the path (-1: not the editor's).
editor_layer() {
  local bestLength=0 i prefix
  layer=-1
  for i in "${!EDITOR_LAYERS[@]}"; do
    for prefix in ${EDITOR_LAYERS[$i]#*|}; do
      case "$1" in
        "$prefix"*) [ ${#prefix} -gt $bestLength ] && { layer=$i; bestLength=${#prefix}; } ;;
      esac
    done
  done
}
editor_layer_name() { echo "${EDITOR_LAYERS[$1]%%|*}"; }
for f in $(sources editor/); do
  editor_layer "$f"; own=$layer
  while IFS= read -r found; do
    [ -n "$found" ] || continue
    target="${found#*\"}"; target="${target%%\"*}"
    editor_layer "$target"
    if [ "$layer" -gt "$own" ]; then
      echo "$f:$found   <- the editor's $(editor_layer_name "$own") layer may not include the $(editor_layer_name "$layer") layer"
      fail=1
    fi
  done <<<"$(grep -nE '#[[:space:]]*include[[:space:]]*"editor/' "$f")"
  # The core is portable: no Windows header outside its platform files.
  if [ "$own" -eq 0 ]; then
    case "$f" in *_win32.*) continue ;; esac
    if grep -nE "$WIN_HEADERS" "$f" >/dev/null; then
      grep -nE "$WIN_HEADERS" "$f" | sed "s#^#$f:#; s#\$#   <- the editor's portable core includes a Windows header#"
      fail=1
    fi
  fi
done

# The core layer above and the portable library lv_editor_core name the same
# files: each source the library builds is in the core layer.
if [ -f editor/CMakeLists.txt ]; then
  for c in $(sed -n '/add_library(lv_editor_core/,/)/p; /target_sources(lv_editor_core/p' editor/CMakeLists.txt |
             grep -oE '[A-Za-z0-9_/]+\.cpp'); do
    editor_layer "editor/$c"
    if [ "$layer" -ne 0 ]; then
      echo "editor/$c   <- built into lv_editor_core but not in the editor's core layer (EDITOR_LAYERS)"
      fail=1
    fi
  done
fi

# One grep per folder: these two checks read every plug-in and installer file.
is_plugin_only() { for p in "${PLUGIN_ONLY[@]}"; do case "$1" in "$p"*) return 0 ;; esac; done; return 1; }
for folder in "${PLUGIN_ONLY_USERS_BANNED[@]}"; do
  files=()
  for f in $(sources "$folder"); do is_plugin_only "$f" || files+=("$f"); done
  [ ${#files[@]} -eq 0 ] && continue
  for b in "${PLUGIN_ONLY[@]}"; do
    found="$(grep -HnE "#[[:space:]]*include[[:space:]]*\"$b" "${files[@]}")"
    if [ -n "$found" ]; then
      sed "s#\$#   <- $folder may not include the plug-in-only $b#" <<<"$found"
      fail=1
    fi
  done
done

for folder in "${PLUGIN_CODE[@]}"; do
  files=($(sources "$folder"))
  [ ${#files[@]} -eq 0 ] && continue
  # A call, not a mention in a comment.
  found="$(grep -HnE 'make_active[[:space:]]*\(' "${files[@]}" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|\*)')"
  if [ -n "$found" ]; then
    sed "s#\$#   <- plug-in code never calls theme::make_active#" <<<"$found"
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
