// Popup menus, built on the stack by the code that shows one.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "wintk/tw_object.h"

class TWMenu {
 public:
  explicit TWMenu(TWObject* menuOwner);
  ~TWMenu();
  TWMenu(const TWMenu&) = delete;
  TWMenu& operator=(const TWMenu&) = delete;

  // Ids are the caller's and above 0. A disabled item is greyed and never
  // shows its check mark.
  void AddItem(int itemId, const std::string& label, bool checked, bool enabled);
  void AddSeparator();
  // Shows the menu at a point of the owner's client area and waits for the
  // choice: the chosen item's id, or 0 when the menu was dismissed.
  int Track(TWPoint clientPoint);
  // Whether a menu of this thread is being tracked: its loop runs the
  // thread's timers, so code that would delete windows from a timer waits
  // while the menu's owner is still on the stack.
  static bool AnyOpen();

  TWObject* owner;
  HMENU menu;
  int count = 0;
  std::vector<std::wstring> labels;
};
