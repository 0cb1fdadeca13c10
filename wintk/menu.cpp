/*
 * Builds a popup menu item by item and shows it with a blocking track call that returns the picked
 * id. A thread-local counter marks each tracking, so other code can tell that a menu loop is
 * running. The end of each track starts the timers that were waiting for a loop.
 */
#include "wintk/menu.h"

#include "twsdk/ui/core/text_conversion.h"
#include "wintk/timer.h"

namespace {

thread_local int t_openMenus = 0;

}  // namespace

TWMenu::TWMenu(TWObject* menuOwner) : owner(menuOwner), menu(CreatePopupMenu()) {}

TWMenu::~TWMenu() { DestroyMenu(menu); }

void TWMenu::AddItem(int itemId, const std::string& label, bool checked, bool enabled) {
  labels.push_back(twsdk::ui::to_utf16(label));
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
  item.fType = MFT_STRING;
  item.wID = UINT(itemId);
  item.dwTypeData = &labels.back()[0];
  // Disabled wins over checked: an item both disabled and checked is grey and shows no mark.
  item.fState = !enabled ? (MFS_DISABLED | MFS_GRAYED) : checked ? MFS_CHECKED : 0;
  InsertMenuItemW(menu, UINT(count), TRUE, &item);
  ++count;
}

void TWMenu::AddSeparator() {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE;
  item.fType = MFT_SEPARATOR;
  InsertMenuItemW(menu, UINT(count), TRUE, &item);
  ++count;
}

int TWMenu::Track(TWPoint clientPoint) {
  POINT screen{clientPoint.x, clientPoint.y};
  HWND window = owner ? owner->hwnd : nullptr;
  ClientToScreen(window, &screen);
  ++t_openMenus;
  const int chosen = int(TrackPopupMenuEx(menu, TPM_RETURNCMD, screen.x, screen.y, window, nullptr));
  --t_openMenus;
  TWTimer::LoopEnded();
  return chosen;
}

bool TWMenu::AnyOpen() { return t_openMenus > 0; }
