// The agreement's menu: a right click opens it and its first item copies.
// A tracked menu ends, with nothing chosen, when a window of another process
// takes the activation: this program holds the display's pointer lock (and
// the one clipboard with it). The keys wait in the queue before the menu
// opens (lv_test::MenuKeys).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/common/menu_keys.h"
#include "twsdk/ui/core/text_conversion.h"
#include "ui_fixture.h"
#include "wizard_bench.h"

namespace {

using twsdk::ui::event_id;
using twsdk::ui::event_registry;
using wizard_test::click;
using wizard_test::WizardBench;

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

    lv_test::ReadPendingEvents();
    {
        lv_test::MenuKeys keys(ui->native().hwnd, {VK_DOWN, VK_RETURN});
        event_registry::instance().raise(&ui->agreement_label, event_id::mouse_up, 2, 1, 2);  // the right button
        ASSERT_TRUE(keys.Finish()) << "the menu ended before it read its keys";
    }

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
