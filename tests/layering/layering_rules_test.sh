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
# What the rules allow: the plug-in's additions use each other and the
# shared toolkit, the installer makes its skin active, and plug-in code may
# say in a comment that it never does.
run_case clean_tree pass "" \
  "twsdk/ui/plugin/message_popup.cpp=$popup" \
  "twsdk/ui/plugin/message_popup.cpp=#include \"twsdk/ui/widgets/check_box.h\"" \
  "installer/app/skin.cpp=$make_active" \
  "host/effect.cpp=// The plug-in never calls theme::make_active(): no skin." \
  "tests/twsdk/popup_test.cpp=$popup"

[ $failures -eq 0 ] && echo "layering rules: every case as expected"
exit $((failures > 0))
