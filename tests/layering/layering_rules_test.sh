#!/bin/bash
# Each rule of scripts/check-layers.sh catches a tree that breaks it: a
# small fixture tree per case, checked by the script; a clean tree passes.
# Usage: layering_rules_test.sh ROOT (the source tree holding the script).
set -uo pipefail
CHECK="$1/scripts/check-layers.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

failures=0
# case name | expected (pass/fail) | words the report must hold | file=line ...
run_case() {
  local name="$1" expected="$2" words="$3"; shift 3
  local tree="$WORK/$name"
  mkdir -p "$tree"
  for spec in "$@"; do
    local file="${spec%%=*}" line="${spec#*=}"
    mkdir -p "$tree/$(dirname "$file")"
    printf '%s\n' "$line" >>"$tree/$file"
  done
  local out rc
  out="$(bash "$CHECK" "$tree" 2>&1)"; rc=$?
  if [ "$expected" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL $name: a clean tree was refused:"; echo "$out"; failures=$((failures + 1)); return
  fi
  if [ "$expected" = fail ] && { [ $rc -eq 0 ] || ! grep -qF -- "$words" <<<"$out"; }; then
    echo "FAIL $name: expected a report with '$words', got (status $rc):"; echo "$out"
    failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}

popup='#include "twsdk/ui/plugin/message_popup.h"'
make_active='void f() { twsdk::ui::theme::make_active(skin); }'

run_case installer_uses_plugin_header fail "installer/ may not include the plug-in-only twsdk/ui/plugin/" \
  "installer/app/wizard.cpp=$popup"
run_case shared_widget_uses_plugin_header fail "twsdk/ui/widgets/ may not include the plug-in-only" \
  "twsdk/ui/widgets/panel.cpp=$popup"
run_case shared_platform_uses_plugin_header fail "twsdk/ui/platform/ may not include the plug-in-only" \
  "twsdk/ui/platform/window.cpp=#include \"twsdk/ui/plugin/file_dialog.h\""
run_case host_calls_make_active fail "plug-in code never calls theme::make_active" \
  "host/effect.cpp=$make_active"
run_case editor_calls_make_active fail "plug-in code never calls theme::make_active" \
  "editor/windows/main.cpp=    theme::make_active (skin);"
run_case plugin_toolkit_calls_make_active fail "plug-in code never calls theme::make_active" \
  "twsdk/ui/plugin/message_popup.cpp=$make_active"
# The editor's layers, bottom to top: portable core, controls, simple
# dialogs, panels, the dialogs over the browser's tree, the window.
inc() { printf '#include "%s"' "$1"; }
run_case control_includes_window fail "the editor's controls layer may not include the window layer" \
  "editor/controls/control_float.cpp=$(inc editor/windows/dadova_interface.h)"
run_case control_includes_dialog fail "the editor's controls layer may not include the dialogs layer" \
  "editor/controls/color_picker.cpp=$(inc editor/dialogs/color_dialog.h)"
run_case dialog_includes_panel fail "the editor's dialogs layer may not include the panels layer" \
  "editor/dialogs/popup_dialog.cpp=$(inc editor/panels/browser_window.h)"
run_case panel_includes_tree_dialog fail "the editor's panels layer may not include the tree dialogs layer" \
  "editor/panels/stack_window.cpp=$(inc editor/dialogs/folder_select.h)"
run_case tree_dialog_includes_window fail "the editor's tree dialogs layer may not include the window layer" \
  "editor/dialogs/texture_browser.cpp=$(inc editor/windows/dadova_interface.h)"
run_case core_includes_control fail "the editor's core layer may not include the controls layer" \
  "editor/panels/parameter_rules.cpp=$(inc editor/controls/text_entry.h)"
run_case core_library_builds_a_control fail "built into lv_editor_core but not in the editor's core layer" \
  "editor/CMakeLists.txt=add_library(lv_editor_core STATIC" \
  "editor/CMakeLists.txt=  panels/stack_rules.cpp" \
  "editor/CMakeLists.txt=  controls/text_entry.cpp)"
run_case core_includes_windows_header fail "the editor's portable core includes a Windows header" \
  "editor/windows/tab_order.cpp=#include <windows.h>"
# What the rules allow: the plug-in's additions use each other and the
# shared toolkit, the installer makes its skin active, and plug-in code may
# say in a comment that it never does.
run_case clean_tree pass "" \
  "twsdk/ui/plugin/message_popup.cpp=$popup" \
  "twsdk/ui/plugin/message_popup.cpp=#include \"twsdk/ui/widgets/check_box.h\"" \
  "installer/app/skin.cpp=$make_active" \
  "host/effect.cpp=// The plug-in never calls theme::make_active(): no skin." \
  "tests/twsdk/popup_test.cpp=$popup" \
  "editor/controls/texture_box.cpp=$(inc editor/panels/parameter_rules.h)" \
  "editor/controls/texture_box.cpp=$(inc editor/controls/control_owner.h)" \
  "editor/dialogs/color_dialog.cpp=$(inc editor/controls/text_entry.h)" \
  "editor/panels/stack_window.cpp=$(inc editor/dialogs/popup_dialog.h)" \
  "editor/panels/stack_window.cpp=$(inc editor/windows/edit_history.h)" \
  "editor/dialogs/folder_select.cpp=$(inc editor/panels/browser_window.h)" \
  "editor/windows/dadova_interface.cpp=$(inc editor/dialogs/folder_select.h)" \
  "editor/editor_api.cpp=$(inc editor/windows/dadova_interface.h)" \
  "editor/panels/preset_store_win32.cpp=#include <windows.h>" \
  "editor/CMakeLists.txt=add_library(lv_editor_core STATIC" \
  "editor/CMakeLists.txt=  panels/stack_rules.cpp" \
  "editor/CMakeLists.txt=  windows/tab_order.cpp)" \
  "editor/CMakeLists.txt=target_sources(lv_editor_core PRIVATE panels/preset_store_win32.cpp)" \
  "editor/CMakeLists.txt=add_library(lv_editor STATIC" \
  "editor/CMakeLists.txt=  controls/text_entry.cpp)"

[ $failures -eq 0 ] && echo "layering rules: every case as expected"
exit $((failures > 0))
