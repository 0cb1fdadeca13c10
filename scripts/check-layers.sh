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

# The editor's layers are its folders, named `<rank>_<name>` and ranked
# bottom to top (editor/1_core/, editor/2_controls/, ...): a file of the
# editor may include files of its own folder and of lower-ranked folders,
# never of a higher one. Every editor source lives in such a folder, and no
# two folders share a rank. Rank 1, the portable core, holds exactly the
# sources the library lv_editor_core builds (tables and arithmetic, no
# window). The controls reach the window only through
# editor/2_controls/control_owner.h, the panels through
# editor/4_panels/panel_owner.h, both of which the window implements.
EDITOR_CORE_RANK=1
# The one editor header the host layer includes.
EDITOR_API=editor/1_core/editor_api.h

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
  if grep -nE '#[[:space:]]*include[[:space:]]*"editor/' "$f" | grep -vF "\"$EDITOR_API\"" >/dev/null; then
    grep -nE '#[[:space:]]*include[[:space:]]*"editor/' "$f" | grep -vF "\"$EDITOR_API\"" |
      sed "s#^#$f:#; s#\$#   <- host/ includes the editor only through $EDITOR_API#"
    fail=1
  fi
done

# The editor's layers, read from the folders: sets `rank` to the rank of
# the layer folder a path lies in and `folder` to that folder (rank -1: in
# no layer folder).
editor_folder() {
  local rest="${1#editor/}"
  rank=-1; folder=""
  case "$rest" in */*) ;; *) return ;; esac
  folder="editor/${rest%%/*}/"
  local prefix="${rest%%_*}"
  [[ "$rest" == *_*/* && "$prefix" =~ ^[0-9]+$ && "$prefix" != */* ]] && rank=$((10#$prefix))
}
declare -A folderOfRank=()
for f in $(sources editor/); do
  [ "$f" = editor/CMakeLists.txt ] && continue
  editor_folder "$f"; own=$rank; ownFolder=$folder
  if [ "$own" -lt 0 ]; then
    echo "$f   <- every editor source lives in a layer folder (editor/<rank>_<name>/)"
    fail=1
    continue
  fi
  if [ -n "${folderOfRank[$own]:-}" ] && [ "${folderOfRank[$own]}" != "$ownFolder" ]; then
    echo "$f   <- $ownFolder and ${folderOfRank[$own]} share rank $own: each layer is one folder"
    fail=1
  fi
  folderOfRank[$own]=$ownFolder
  while IFS= read -r found; do
    [ -n "$found" ] || continue
    target="${found#*\"}"; target="${target%%\"*}"
    editor_folder "$target"
    if [ "$rank" -lt 0 ]; then
      echo "$f:$found   <- includes an editor file outside the layer folders"
      fail=1
    elif [ "$rank" -gt "$own" ]; then
      echo "$f:$found   <- $ownFolder includes only its own and lower folders, not $folder"
      fail=1
    fi
  done <<<"$(grep -nE '#[[:space:]]*include[[:space:]]*"editor/' "$f")"
  # The core is portable: no Windows header outside its platform files.
  if [ "$own" -eq "$EDITOR_CORE_RANK" ]; then
    case "$f" in *_win32.*) continue ;; esac
    if grep -nE "$WIN_HEADERS" "$f" >/dev/null; then
      grep -nE "$WIN_HEADERS" "$f" | sed "s#^#$f:#; s#\$#   <- the editor's portable core includes a Windows header#"
      fail=1
    fi
  fi
done

# The core folder and the portable library lv_editor_core name the same
# sources: the library builds every source of the folder and nothing else.
if [ -f editor/CMakeLists.txt ]; then
  built=" $(sed -n '/add_library(lv_editor_core/,/)/p; /target_sources(lv_editor_core/p' editor/CMakeLists.txt |
             grep -oE '[A-Za-z0-9_/]+\.(c|cc|cpp)' | tr '\n' ' ')"
  for c in $built; do
    editor_folder "editor/$c"
    if [ "$rank" -ne "$EDITOR_CORE_RANK" ]; then
      echo "editor/$c   <- built into lv_editor_core but not in the editor's core folder (rank $EDITOR_CORE_RANK)"
      fail=1
    fi
  done
  for f in $(sources editor/); do
    case "$f" in *.c | *.cc | *.cpp) ;; *) continue ;; esac
    editor_folder "$f"
    [ "$rank" -eq "$EDITOR_CORE_RANK" ] || continue
    if [[ "$built" != *" ${f#editor/} "* ]]; then
      echo "$f   <- in the editor's core folder but not built into lv_editor_core"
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
