// The editor window's commands, its keyboard shortcut tables and its menus:
// plain tables, free of any window, so they are checked natively as well.
#pragma once

#include <cstdint>
#include <vector>

// Ids of DadovaInterface::RunCommand.
enum EditorCommand : int {
  kCommandDuplicate = 0,
  kCommandDelete = 1,
  kCommandPrevious = 2,
  kCommandNext = 3,
  kCommandUndo = 4,
  kCommandAccept = 5,
  kCommandCancel = 6,
  kCommandNextField = 7,
  kCommandPreviousField = 8,
  kCommandRedo = 9,
};

// Win32 virtual-key codes the tables use (kept here so the tables need no
// Windows header).
enum ShortcutKey : int {
  kKeyTab = 0x09,
  kKeyEnter = 0x0D,
  kKeyEscape = 0x1B,
  kKeyUp = 0x26,
  kKeyDown = 0x28,
  kKeyDelete = 0x2E,
  kKeyD = 0x44,
  kKeyW = 0x57,
  kKeyZ = 0x5A,
};

// One shortcut: the command runs when `key` goes down with Control and
// Shift exactly as given (1 = held, 0 = up).
struct Shortcut {
  int command;
  int key;
  uint8_t ctrl;
  uint8_t shift;
};

// The normal table, or the one in force while a text entry of the editor is
// open: that one leaves every key a text entry uses to the entry.
std::vector<Shortcut> ShortcutTable(bool textEntry);

// The command of the first entry matching the key and modifier states, or
// -1 when none does.
int FindShortcut(const std::vector<Shortcut>& table, int key, bool ctrl, bool shift);

// Menu bar menus (ShowMenu): index 0 "File", 1 "Edit", 2 "View". An item
// with id 0 is a separator.
struct EditorMenuItem {
  const char* label;
  int id;
};
enum EditorMenuCommand : int {
  kMenuCancelChanges = 1,
  kMenuOkChanges = 2,
  kMenuSavePreset = 3,
  kMenuPreferences = 4,
  kMenuUndo = 10,
  kMenuRedo = 11,
  kMenuDuplicate = 12,
  kMenuClearAll = 13,
  kMenuResetLayout = 20,
};
constexpr int kEditorMenuCount = 3;
const char* EditorMenuTitle(int menu);
// The items of one menu in order; empty for an index outside the menus.
std::vector<EditorMenuItem> EditorMenuItems(int menu);
