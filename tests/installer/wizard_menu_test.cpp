// The agreement's menu: a right click opens it and its first item copies.
// A tracked menu ends, with nothing chosen, when a window of another process
// takes the activation: this program holds the display's pointer lock (and
// the one clipboard with it).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "own_windows.h"
#include "twsdk/ui/core/text_conversion.h"
#include "ui_fixture.h"
#include "wizard_bench.h"

namespace {

using twsdk::ui::event_id;
using twsdk::ui::event_registry;
using wizard_test::click;
using wizard_test::WizardBench;

// What the timer does once the agreement's menu is up: the first item.
void CALLBACK choose_first_item(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND menu_window = ui_test::find_own_window(L"#32768", nullptr);
    if (!menu_window) return;  // not up yet: next tick
    KillTimer(nullptr, id);
    PostMessageW(menu_window, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu_window, WM_KEYDOWN, VK_RETURN, 0);
}

// A right click on the agreement opens its menu; "Copy" puts the whole
// agreement on the clipboard as Unicode text.
TEST(WizardTest, CopyFromTheAgreementsMenu) {
    ui_test::watchdog guard(60);
    WizardBench bench;
    auto ui = bench.wizard();
    click(ui->footer_link);
    ASSERT_EQ(ui->page, installer::kAgreementPage);
    ASSERT_FALSE(ui->agreement_text.empty());
    ShowWindow(ui->native().hwnd, SW_SHOW);
    SetForegroundWindow(ui->native().hwnd);
    ui_test::pump(50);
    ASSERT_TRUE(OpenClipboard(ui->native().hwnd));
    EmptyClipboard();
    CloseClipboard();

    SetTimer(nullptr, 0, 50, choose_first_item);
    event_registry::instance().raise(&ui->agreement_label, event_id::mouse_up, 2, 1, 2);  // the right button

    ASSERT_TRUE(OpenClipboard(ui->native().hwnd));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr) << "nothing was copied";
    const auto* wide = static_cast<const wchar_t*>(GlobalLock(data));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::wstring(wide), twsdk::ui::to_utf16(ui->agreement_text));
    GlobalUnlock(data);
    CloseClipboard();
    ShowWindow(ui->native().hwnd, SW_HIDE);
}

}  // namespace
