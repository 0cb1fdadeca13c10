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
# (a case with no file is a root that does not exist)
run_case() {
  local name="$1" expected="$2" words="$3"; shift 3
  local tree="$WORK/$name"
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
  "editor/6_window/main.cpp=    theme::make_active (skin);"
run_case plugin_toolkit_calls_make_active fail "plug-in code never calls theme::make_active" \
  "twsdk/ui/plugin/message_popup.cpp=$make_active"
# The editor's layers are its folders, bottom to top: 1_core, 2_controls,
# 3_dialogs (simple dialogs), 4_panels, 5_browser_dialogs, 6_window.
inc() { printf '#include "%s"' "$1"; }
upward="includes only its own and lower folders, not"
run_case control_includes_window fail "editor/2_controls/ $upward editor/6_window/" \
  "editor/2_controls/control_float.cpp=$(inc editor/6_window/dadova_interface.h)"
run_case control_includes_dialog fail "editor/2_controls/ $upward editor/3_dialogs/" \
  "editor/2_controls/color_picker.cpp=$(inc editor/3_dialogs/color_dialog.h)"
run_case dialog_includes_panel fail "editor/3_dialogs/ $upward editor/4_panels/" \
  "editor/3_dialogs/popup_dialog.cpp=$(inc editor/4_panels/browser_window.h)"
run_case panel_includes_browser_dialog fail "editor/4_panels/ $upward editor/5_browser_dialogs/" \
  "editor/4_panels/stack_window.cpp=$(inc editor/5_browser_dialogs/folder_select.h)"
run_case browser_dialog_includes_window fail "editor/5_browser_dialogs/ $upward editor/6_window/" \
  "editor/5_browser_dialogs/texture_browser.cpp=$(inc editor/6_window/dadova_interface.h)"
run_case core_includes_control fail "editor/1_core/ $upward editor/2_controls/" \
  "editor/1_core/parameter_rules.cpp=$(inc editor/2_controls/text_entry.h)"
# A folder's rank is its number, whatever its name says.
run_case ranks_read_from_folder_names fail "editor/2_a/ $upward editor/10_b/" \
  "editor/2_a/x.cpp=$(inc editor/10_b/y.h)"
run_case source_outside_layer_folders fail "every editor source lives in a layer folder" \
  "editor/panels/stack_window.cpp=$(inc editor/1_core/stack_rules.h)"
run_case source_at_editor_top fail "every editor source lives in a layer folder" \
  "editor/editor_api.cpp=$(inc editor/6_window/dadova_interface.h)"
run_case include_outside_layer_folders fail "includes an editor file outside the layer folders" \
  "editor/4_panels/stack_window.cpp=$(inc editor/panels/stack_rules.h)"
run_case two_folders_one_rank fail "share rank 3" \
  "editor/3_dialogs/popup_dialog.cpp=$(inc editor/2_controls/text_entry.h)" \
  "editor/3_tree_dialogs/folder_select.cpp=$(inc editor/3_dialogs/popup_dialog.h)"
run_case core_library_builds_a_control fail "built into lv_editor_core but not in the editor's core folder" \
  "editor/CMakeLists.txt=add_library(lv_editor_core STATIC" \
  "editor/CMakeLists.txt=  1_core/stack_rules.cpp" \
  "editor/CMakeLists.txt=  2_controls/text_entry.cpp)"
run_case core_source_not_in_core_library fail "in the editor's core folder but not built into lv_editor_core" \
  "editor/1_core/tab_order.cpp=$(inc editor/1_core/tab_order.h)" \
  "editor/CMakeLists.txt=add_library(lv_editor_core STATIC" \
  "editor/CMakeLists.txt=  1_core/stack_rules.cpp)" \
  "editor/CMakeLists.txt=add_library(lv_editor STATIC" \
  "editor/CMakeLists.txt=  1_core/tab_order.cpp)"
run_case core_includes_windows_header fail "the editor's portable core includes a Windows header" \
  "editor/1_core/tab_order.cpp=#include <windows.h>"
# Includes are read as the compiler resolves them: beside the including
# file first ("../x.h", "x.h"), and angle-bracket names of project folders.
run_case relative_include_upward fail "editor/2_controls/ $upward editor/6_window/" \
  "editor/2_controls/control_float.cpp=$(inc ../6_window/dadova_interface.h)"
run_case relative_include_across_layers fail "engine/ may not include host/" \
  "engine/render/renderer.cpp=$(inc ../../host/effect.h)" \
  "editor/1_core/stack_rules.cpp=$(inc stack_rules.h)"
run_case relative_include_of_editor_internals fail "host/ includes the editor only through editor/1_core/editor_api.h" \
  "host/effect.cpp=$(inc ../editor/4_panels/stack_window.h)" \
  "editor/1_core/stack_rules.cpp=$(inc stack_rules.h)"
run_case angle_include_of_plugin_header fail "installer/ may not include the plug-in-only twsdk/ui/plugin/" \
  "installer/app/wizard.cpp=#include <twsdk/ui/plugin/message_popup.h>" \
  "editor/1_core/stack_rules.cpp=$(inc stack_rules.h)"
run_case angle_include_upward fail "editor/1_core/ $upward editor/2_controls/" \
  "editor/1_core/parameter_rules.cpp=#include <editor/2_controls/text_entry.h>"
run_case include_leaves_tree fail "includes a file outside the tree" \
  "editor/1_core/stack_rules.cpp=$(inc ../../../outside.h)"
# A check that read nothing must not say "ok".
run_case root_missing fail "cannot enter"
run_case no_editor_source fail "no editor source" \
  "engine/render/renderer.cpp=$(inc engine/render/shader.h)"
run_case host_includes_editor_internals fail "host/ includes the editor only through editor/1_core/editor_api.h" \
  "host/effect.cpp=$(inc editor/1_core/editor_api.h)" \
  "host/effect.cpp=$(inc editor/4_panels/stack_window.h)"
# What the rules allow: the plug-in's additions use each other and the
# shared toolkit, the installer makes its skin active, and plug-in code may
# say in a comment that it never does.
run_case clean_tree pass "" \
  "twsdk/ui/plugin/message_popup.cpp=$popup" \
  "twsdk/ui/plugin/message_popup.cpp=#include \"twsdk/ui/widgets/check_box.h\"" \
  "installer/app/skin.cpp=$make_active" \
  "host/effect.cpp=// The plug-in never calls theme::make_active(): no skin." \
  "tests/twsdk/popup_test.cpp=$popup" \
  "host/effect.cpp=$(inc editor/1_core/editor_api.h)" \
  "editor/2_controls/texture_box.cpp=$(inc editor/1_core/parameter_rules.h)" \
  "editor/2_controls/texture_box.cpp=$(inc editor/2_controls/control_owner.h)" \
  "editor/3_dialogs/color_dialog.cpp=$(inc editor/2_controls/text_entry.h)" \
  "editor/4_panels/stack_window.cpp=$(inc editor/3_dialogs/popup_dialog.h)" \
  "editor/4_panels/stack_window.cpp=$(inc editor/1_core/edit_history.h)" \
  "editor/5_browser_dialogs/folder_select.cpp=$(inc editor/4_panels/browser_window.h)" \
  "editor/6_window/dadova_interface.cpp=$(inc editor/5_browser_dialogs/folder_select.h)" \
  "editor/6_window/editor_api.cpp=$(inc editor/6_window/dadova_interface.h)" \
  "editor/1_core/stack_rules.cpp=$(inc editor/1_core/stack_rules.h)" \
  "editor/1_core/preset_store_win32.cpp=#include <windows.h>" \
  "editor/4_panels/stack_window.cpp=$(inc ../1_core/stack_rules.h)" \
  "editor/4_panels/stack_window.cpp=$(inc stack_window.h)" \
  "editor/4_panels/stack_window.h=#include <editor/2_controls/text_entry.h>" \
  "engine/render/renderer.cpp=#include <vector>" \
  "host/effect.cpp=$(inc render_math/placement.h)" \
  "host/render_math/placement.h=$(inc ../../engine/document.h)" \
  "tests/editor/preferences_test.cpp=$(inc ../installer/scratch_folder.h)" \
  "editor/CMakeLists.txt=add_library(lv_editor_core STATIC" \
  "editor/CMakeLists.txt=  1_core/stack_rules.cpp" \
  "editor/CMakeLists.txt=  1_core/tab_order.cpp)" \
  "editor/CMakeLists.txt=target_sources(lv_editor_core PRIVATE 1_core/preset_store_win32.cpp)" \
  "editor/CMakeLists.txt=add_library(lv_editor STATIC" \
  "editor/CMakeLists.txt=  2_controls/text_entry.cpp)"

[ $failures -eq 0 ] && echo "layering rules: every case as expected"
exit $((failures > 0))
