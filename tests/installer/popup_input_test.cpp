// Input through real window messages and the display's pointer: the
// notification popup's keys and clicks while its owner waits, and the link
// button's hover look and cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/app/ui/installer_widgets.h"
#include "installer/app/ui/notification_popup.h"
#include "installer_ui_fixture.h"
#include "twsdk/ui/platform/cursors.h"

namespace {

using namespace twsdk::ui;
using namespace installer;
using namespace installer_test;

// Each value is one input that tick sends to the popup.
enum class Step { tab, enter, escape, space, click_yes, click_no, close_box };

// What the modal loop's timer does, one step per tick.
struct Script {
    // The popup and owner under test. next indexes the next step to send, and the two flags are
    // sampled on the first tick, while run_modal is running.
    NotificationPopup* popup = nullptr;
    HWND owner = nullptr;
    std::vector<Step> steps;
    std::size_t next = 0;
    bool owner_enabled_meanwhile = true;
    bool popup_visible_meanwhile = false;
};
// Global because a timer callback with no window receives no context of its own.
Script g_script;

// Button bounds are relative to button_flow, so the flow's origin is added to aim at the button's
// centre. The messages carry zero coordinates, so the popup has to read the position that
// pointer_to set.
void click(NotificationPopup& popup, const RoundedButton& button) {
    const rect& flow = popup.button_flow.bounds();
    const rect& b = button.bounds();
    ui_test::pointer_to(popup, flow.x + b.x + b.width / 2, flow.y + b.y + b.height / 2);
    const HWND hwnd = popup.native().hwnd;
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, 0);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
}

// Runs inside the popup's own modal loop every 30 ms. The first tick records the owner and popup
// state, then each tick sends one step, and the timer kills itself once the steps run out.
void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
    Script& s = g_script;
    if (s.next == 0) {
        s.owner_enabled_meanwhile = IsWindowEnabled(s.owner) != FALSE;
        s.popup_visible_meanwhile = IsWindowVisible(s.popup->native().hwnd) != FALSE;
    }
    if (s.next >= s.steps.size()) {
        KillTimer(nullptr, id);
        return;
    }
    const HWND hwnd = s.popup->native().hwnd;
    switch (s.steps[s.next++]) {
        case Step::tab:
            SendMessageW(hwnd, WM_CHAR, VK_TAB, 0);
            break;
        case Step::enter:
            SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
            break;
        case Step::escape:
            SendMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
            break;
        case Step::space:
            SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 0);
            break;
        case Step::click_yes:
            click(*s.popup, s.popup->yes_button);
            break;
        case Step::click_no:
            click(*s.popup, s.popup->no_button);
            break;
        case Step::close_box:
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
            break;
    }
}

// result 1 is YES and 0 is NO. Escape and the close box also answer 0, whatever has the focus.
TEST(NotificationPopupInput, KeysAndClicksAnswerWhileTheOwnerWaits) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::int32_t result;
    } cases[] = {
        {"Enter on the first focus, YES", {Step::enter}, 1},
        {"Enter after Tab moved the focus to NO", {Step::tab, Step::enter}, 0},
        {"Tab twice comes back to YES", {Step::tab, Step::tab, Step::enter}, 1},
        {"Escape", {Step::escape}, 0},
        {"Escape with NO focused", {Step::tab, Step::escape}, 0},
        {"other keys do nothing", {Step::space, Step::tab, Step::space, Step::enter}, 0},
        {"click on YES", {Step::click_yes}, 1},
        {"click on NO while YES has the focus", {Step::click_no}, 0},
        {"the close box", {Step::close_box}, 0},
    };
    // Guards against a popup that never ends its modal loop, which would otherwise hang the run.
    ui_test::watchdog guard(60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh owner and popup for each case keep focus and enabled state from carrying over.
        skinned_window owner("Wizard", 300, 200);
        ShowWindow(owner.native().hwnd, SW_SHOWNOACTIVATE);
        NotificationPopup popup;
        popup.Setup(&owner, "Exit Installer", "Are you sure?");
        g_script = Script{&popup, owner.native().hwnd, c.steps};
        // A thread timer with no window; its WM_TIMER messages are dispatched by run_modal's loop.
        SetTimer(nullptr, 0, 30, tick);
        EXPECT_EQ(popup.run_modal(), c.result);
        // An answer that arrives before the last step ends the loop early and leaves next short of
        // the step count.
        EXPECT_EQ(g_script.next, c.steps.size()) << "the answer came with the last step";
        EXPECT_FALSE(g_script.owner_enabled_meanwhile) << "the owner takes no input while the popup runs";
        EXPECT_TRUE(g_script.popup_visible_meanwhile);
        EXPECT_TRUE(IsWindowEnabled(owner.native().hwnd)) << "and gets it back afterwards";
        EXPECT_FALSE(IsWindowVisible(popup.native().hwnd));
        // Dispatching the leftover timer messages, rather than dropping them, lets tick see its
        // steps exhausted and kill the timer, so it cannot fire into the next case's script.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageW(&msg);
    }
}

TEST(LinkButton, UnderlinesItselfAndShowsTheHandUnderThePointer) {
    skinned_window win("link", 300, 100);
    ShowWindow(win.native().hwnd, SW_SHOWNOACTIVATE);
    LinkButton link;
    link.text = "license agreement";
    widget::create_child(win.root(), link, rect(20, 20, 150, 24));
    const HWND hwnd = win.native().hwnd;
    // The window's first move only starts tracking the pointer's leaving.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, 0);
    // Moves the display pointer, then sends a move message with zero coordinates so the window
    // picks up the pointer's position.
    auto move_to = [&](int x, int y) {
        ui_test::pointer_to(win, x, y);
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, 0);
    };
    const struct {
        const char* name;
        point at;
        bool underlined;
        std::uint32_t cursor;
    } moves[] = {
        {"onto the link", {60, 30}, true, 6}, {"off it", {250, 80}, false, 0}, {"back onto it", {100, 35}, true, 6}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        move_to(m.at.x, m.at.y);
        EXPECT_EQ(link.style.get_bool("button_text_underlined"), m.underlined);
        EXPECT_EQ(GetCursor(), cursor_handle(m.cursor));
    }
    // Hiding the link while it is hovered must restore the cursor without any further pointer
    // move.
    link.set_visible(false);
    EXPECT_EQ(GetCursor(), cursor_handle(0)) << "hiding the hovered link gives the arrow back";
}

}  // namespace
