// The popup menu: its items as the system holds them, and the menu shown by
// the track-popup call, chosen from or dismissed by a thread timer, under a
// watchdog.
#include "twsdk/ui/platform/popup_menu.h"

#include <gtest/gtest.h>

#include "own_windows.h"
#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

UINT state_of(HMENU menu, UINT id) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    GetMenuItemInfoW(menu, id, FALSE, &info);
    return info.fState;
}

std::wstring text_of(HMENU menu, UINT id) {
    wchar_t buffer[64] = {};
    GetMenuStringW(menu, id, buffer, 64, MF_BYCOMMAND);
    return buffer;
}

TEST(PopupMenu, ItemsSubmenusAndSeparators) {
    popup_menu menu;
    const HMENU root = menu.handle();
    ASSERT_NE(root, nullptr);
    menu.add_item(1, -1, "Copy");
    EXPECT_EQ(GetMenuItemCount(root), 1);
    EXPECT_EQ(GetMenuItemID(root, 0), 2u) << "command id is index + 1";
    EXPECT_EQ(text_of(root, 2), L"Copy");

    // A separator under a parent without children is not added.
    menu.add_item(0, -1, "Edit");
    menu.add_separator(5, 0);
    EXPECT_EQ(GetSubMenu(root, 1), nullptr);

    // Index 3 under index 0: nested as id 4 in a submenu of id 1.
    menu.add_item(3, 0, "Inner");
    const HMENU sub = GetSubMenu(root, 1);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(GetMenuItemCount(sub), 1);
    EXPECT_EQ(GetMenuItemID(sub, 0), 4u);
    menu.add_separator(6, 0);
    EXPECT_EQ(GetMenuItemCount(sub), 2);
    menu.add_item(7, 3, "Deeper");
    EXPECT_NE(GetSubMenu(sub, 0), nullptr) << "nesting goes on below a nested item";

    // A parent index naming no item, a root separator, non-ASCII text, and
    // a negative index (which would read as "nothing chosen").
    menu.add_item(8, 42, "Root after all");
    menu.add_separator(9, -1);
    menu.add_item(10, -1, "Caf\xc3\xa9");
    menu.add_item(-1, -1, "Never");
    EXPECT_EQ(GetMenuItemCount(root), 5);
    EXPECT_EQ(GetMenuItemID(root, 2), 9u);
    EXPECT_EQ(text_of(root, 11), L"Caf\u00e9");
}

TEST(PopupMenu, UpdateItemGreysAndKeepsTheCheckMark) {
    popup_menu menu;
    menu.add_item(1, -1, "Copy");
    menu.add_item(2, -1, "Paste");
    const HMENU root = menu.handle();
    CheckMenuItem(root, 2, MF_BYCOMMAND | MF_CHECKED);

    menu.update_item(1, false);
    EXPECT_EQ(state_of(root, 2), UINT(MFS_CHECKED | MFS_GRAYED));
    menu.update_item(1, true);
    EXPECT_EQ(state_of(root, 2), UINT(MFS_CHECKED));
    menu.update_item(42, false);
    EXPECT_EQ(state_of(root, 3), 0u) << "an index naming no item changes nothing";
    EXPECT_EQ(state_of(root, 2), UINT(MFS_CHECKED));
}

// What the timer does once the menu is up.
enum class menu_action { choose_first, dismiss };
menu_action pending_action;

void CALLBACK act_on_menu(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND menu_window = find_own_window(L"#32768", nullptr);
    if (!menu_window) return;  // not up yet: next tick
    KillTimer(nullptr, id);
    if (pending_action == menu_action::dismiss) {
        EndMenu();
        return;
    }
    PostMessageW(menu_window, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu_window, WM_KEYDOWN, VK_RETURN, 0);
}

TEST(PopupMenu, TrackedMenuReturnsTheChosenIdOrZero) {
    watchdog guard(30);
    window owner;
    owner.create("menu owner", rect(100, 100, 200, 100), 0);
    ShowWindow(owner.native().hwnd, SW_SHOW);
    SetForegroundWindow(owner.native().hwnd);
    pump(50);
    popup_menu menu;
    menu.add_item(1, -1, "Copy");
    const struct {
        menu_action action;
        UINT want;
    } cases[] = {{menu_action::choose_first, popup_menu::command_id(1)}, {menu_action::dismiss, 0u}};
    for (const auto& c : cases) {
        pending_action = c.action;
        SetTimer(nullptr, 0, 50, act_on_menu);
        const UINT chosen =
            UINT(TrackPopupMenuEx(menu.handle(), TPM_RETURNCMD, 150, 150, owner.native().hwnd, nullptr));
        EXPECT_EQ(chosen, c.want);
    }
}

}  // namespace
