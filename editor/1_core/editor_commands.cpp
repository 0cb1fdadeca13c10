/*
 * Builds the shortcut tables and menus as plain vectors. The window looks a key up with
 * FindShortcut in the table for its current mode, and builds its menu bar from EditorMenuTitle and
 * EditorMenuItems.
 */
#include "editor/1_core/editor_commands.h"

std::vector<Shortcut> ShortcutTable(bool textEntry) {
  // The entries common to both tables close the window or walk the value
  // fields; arrows, Delete and the Ctrl+letter edits would take keys a text
  // entry needs for itself.
  if (textEntry)
    return {{kCommandAccept, kKeyEnter, 1, 0},
            {kCommandCancel, kKeyW, 1, 0},
            {kCommandNextField, kKeyTab, 0, 0},
            {kCommandPreviousField, kKeyTab, 0, 1}};
  // Ctrl+Z and Ctrl+Shift+Z can be separate entries because FindShortcut compares both modifiers
  // exactly; the same holds for Tab and Shift+Tab.
  return {{kCommandPrevious, kKeyUp, 0, 0},
          {kCommandNext, kKeyDown, 0, 0},
          {kCommandDelete, kKeyDelete, 0, 0},
          {kCommandDuplicate, kKeyD, 1, 0},
          {kCommandUndo, kKeyZ, 1, 0},
          {kCommandRedo, kKeyZ, 1, 1},
          {kCommandAccept, kKeyEnter, 1, 0},
          {kCommandCancel, kKeyW, 1, 0},
          {kCommandNextField, kKeyTab, 0, 0},
          {kCommandPreviousField, kKeyTab, 0, 1}};
}

int FindShortcut(const std::vector<Shortcut>& table, int key, bool ctrl, bool shift) {
  // The first match wins, so an earlier entry hides any later entry with the same key and
  // modifiers.
  for (const Shortcut& s : table)
    if (s.key == key && (s.ctrl != 0) == ctrl && (s.shift != 0) == shift) return s.command;
  return -1;
}

const char* EditorMenuTitle(int menu) {
  static const char* const kTitles[kEditorMenuCount] = {"File", "Edit", "View"};
  // An index outside 0 to kEditorMenuCount - 1 gives an empty title rather than reading past the
  // array.
  return menu >= 0 && menu < kEditorMenuCount ? kTitles[menu] : "";
}

std::vector<EditorMenuItem> EditorMenuItems(int menu) {
  switch (menu) {
    case 0:
      return {{"Save Preset", kMenuSavePreset}, {"", 0},         {"Preferences", kMenuPreferences},
              {"", 0},                          {"Cancel Changes", kMenuCancelChanges},
              {"Ok Changes", kMenuOkChanges}};
    case 1:
      return {{"Undo", kMenuUndo}, {"Redo", kMenuRedo}, {"", 0}, {"Duplicate", kMenuDuplicate},
              {"Clear All", kMenuClearAll}};
    case 2:
      return {{"Reset Window Layout", kMenuResetLayout}};
    default:
      return {};
  }
}
