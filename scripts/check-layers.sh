#!/bin/bash
# Fails when a source file includes across a layer boundary it must not
# cross, or when portable code includes a Windows header. The rules are the
# table in docs/architecture.md ("Layers"); this script is their one check.
set -uo pipefail
given="${1:-$(dirname "$0")/..}"
# A root that cannot be entered would leave the check reading whatever
# folder it was started in.
if ! ROOT="$(cd "$given" 2>/dev/null && pwd)" || ! cd "$ROOT"; then
  echo "layers: cannot enter $given: nothing checked"
  exit 1
fi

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
work="$(mktemp -d "${TMPDIR:-/tmp}/lv-layers.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Every source of the tree: the files git tracks in a clone, every file in a
# plain tree (the rule tests check fixture trees that are not clones).
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$ROOT" ]; then
  git ls-files 2>/dev/null | grep -E '\.(c|cc|cpp|h|hpp|inl)$' >"$work/sources"
else
  find . -type f | sed 's#^\./##' | grep -E '\.(c|cc|cpp|h|hpp|inl)$' | sort >"$work/sources"
fi
# The sources of the folders given, each once.
sources() { awk -v folders="$*" 'BEGIN { n = split(folders, f, " ") } { for (i = 1; i <= n; i++) if (index($0, f[i]) == 1) { print; next } }' "$work/sources"; }

# A tree without the editor is not this project's: "ok" would say nothing.
if [ -z "$(sources editor/)" ]; then
  echo "layers: no editor source under $ROOT/editor/: not this project's tree"
  fail=1
fi

# Every include of a project file, one line each: "FILE<tab>LINE<tab>TARGET
# <tab>TEXT", TARGET being the file it names from the tree's root. A quoted
# name is looked up beside the including file first, as the compiler does,
# so "../4_panels/x.h" and "x.h" are read as the file they reach; an
# angle-bracket name counts when it names a project folder. A target that
# leaves the tree starts with "../".
awk -v tops="sdk common engine host editor wintk twsdk installer fxhost tools bench tests fuzz" '
  function norm(p,   n, i, k, parts, out, r) {
    n = split(p, parts, "/"); k = 0
    for (i = 1; i <= n; i++) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
      out[++k] = parts[i]
    }
    r = ""
    for (i = 1; i <= k; i++) r = r (i > 1 ? "/" : "") out[i]
    return r
  }
  BEGIN { n = split(tops, t, " "); for (i = 1; i <= n; i++) top[t[i]] = 1 }
  { known[$0] = 1; files[++count] = $0 }
  END {
    for (i = 1; i <= count; i++) {
      f = files[i]; dir = f
      if (sub(/\/[^\/]*$/, "", dir) == 0) dir = ""
      line = 0
      while ((getline text < f) > 0) {
        line++
        if (!match(text, /^[ \t]*#[ \t]*include[ \t]*["<][^">]+[">]/)) continue
        name = substr(text, RSTART, RLENGTH); quoted = index(name, "\"") > 0
        sub(/^[^"<]*["<]/, "", name); sub(/[">]$/, "", name)
        beside = norm((dir == "" ? "" : dir "/") name)
        if (quoted && ((beside in known) || name ~ /^\.\.?\//)) target = beside
        else target = norm(name)
        first = target; sub(/\/.*/, "", first)
        if (!quoted && !(first in top) && first != "..") continue
        gsub(/\t/, " ", text)
        print f "\t" line "\t" target "\t" text
      }
      close(f)
    }
  }' "$work/sources" >"$work/includes"

# The rules on includes, one a line: "FOLDER|TARGET PREFIX|WHY|ALLOWED
# TARGET|EXEMPT FILE PREFIXES": no file under FOLDER includes a file under
# TARGET PREFIX. One pass over the includes checks them all.
{
  echo "|../|includes a file outside the tree||"
  for rule in "${RULES[@]}"; do
    folder="${rule%%|*}"
    for b in ${rule#*|}; do echo "$folder|$b|$folder may not include $b||"; done
  done
  # The host layer reaches the editor through one header only.
  echo "host/|editor/|host/ includes the editor only through $EDITOR_API|$EDITOR_API|"
  for folder in "${PLUGIN_ONLY_USERS_BANNED[@]}"; do
    for b in "${PLUGIN_ONLY[@]}"; do
      echo "$folder|$b|$folder may not include the plug-in-only $b||${PLUGIN_ONLY[*]}"
    done
  done
} >"$work/rules"
awk -F'\t' '
  NR == FNR { n++; split($0, c, "|"); folder[n] = c[1]; banned[n] = c[2]; why[n] = c[3]; allowed[n] = c[4]
              exempt[n] = c[5]; next }
  {
    for (i = 1; i <= n; i++) {
      if (index($1, folder[i]) != 1 || index($3, banned[i]) != 1 || $3 == allowed[i]) continue
      m = split(exempt[i], e, " "); skip = 0
      for (j = 1; j <= m; j++) if (index($1, e[j]) == 1) skip = 1
      if (skip) continue
      print $1 ":" $2 ":" $4 "   <- " why[i]; bad = 1
    }
  }
  END { exit bad }' "$work/rules" "$work/includes" || fail=1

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
declare -A folderOfRank=() rankOf=()
coreFiles=()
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
  rankOf[$f]=$own
  # The core is portable: no Windows header outside its platform files.
  case "$f" in *_win32.*) ;; *) [ "$own" -eq "$EDITOR_CORE_RANK" ] && coreFiles+=("$f") ;; esac
done
while IFS=$'\t' read -r f line target text; do
  own="${rankOf[$f]:-}"
  [ -n "$own" ] || continue
  editor_folder "$f"; ownFolder=$folder
  editor_folder "$target"
  if [ "$rank" -lt 0 ]; then
    echo "$f:$line:$text   <- includes an editor file outside the layer folders"
    fail=1
  elif [ "$rank" -gt "$own" ]; then
    echo "$f:$line:$text   <- $ownFolder includes only its own and lower folders, not $folder"
    fail=1
  fi
done < <(awk -F'\t' 'index($1, "editor/") == 1 && index($3, "editor/") == 1' "$work/includes")
if [ ${#coreFiles[@]} -gt 0 ]; then
  found="$(grep -HnE "$WIN_HEADERS" "${coreFiles[@]}")"
  if [ -n "$found" ]; then
    sed "s#\$#   <- the editor's portable core includes a Windows header#" <<<"$found"
    fail=1
  fi
fi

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

# One grep reads every plug-in file.
files=($(sources "${PLUGIN_CODE[@]}"))
if [ ${#files[@]} -gt 0 ]; then
  # A call, not a mention in a comment.
  found="$(grep -HnE 'make_active[[:space:]]*\(' "${files[@]}" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|\*)')"
  if [ -n "$found" ]; then
    sed "s#\$#   <- plug-in code never calls theme::make_active#" <<<"$found"
    fail=1
  fi
fi

portableFiles=()
for f in $(sources "${PORTABLE[@]}"); do
  case "$f" in
    *_win32.*|*/platform/*|*/gpu/*) continue ;;
  esac
  portableFiles+=("$f")
done
if [ ${#portableFiles[@]} -gt 0 ]; then
  found="$(grep -HnE "$WIN_HEADERS" "${portableFiles[@]}")"
  if [ -n "$found" ]; then
    sed "s#\$#   <- portable code includes a Windows header#" <<<"$found"
    fail=1
  fi
fi

[ $fail -eq 0 ] && echo "layers: ok"
exit $fail
