// The folder dialog opened and closed from a thread timer, under a watchdog:
// cancelled, confirmed in its start folder, and opened on a folder that does
// not exist.
#include "twsdk/ui/platform/folder_dialog.h"

#include <gtest/gtest.h>

#include "own_windows.h"
#include "twsdk/ui/core/text_conversion.h"
#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

// The caption the tests give the dialog: non-ASCII, so it also shows that
// UTF-8 titles reach the caption intact; the process id keeps it apart from
// the dialogs of tests running beside this one.
const std::string title_utf8 = "Choose a folder \xe2\x80\x94 " + std::to_string(GetCurrentProcessId());
const std::wstring title_wide = L"Choose a folder \u2014 " + std::to_wstring(GetCurrentProcessId());

enum class dialog_action { cancel, confirm };
dialog_action pending_action;
bool dialog_found = false;
int ticks_since_action = 0;
std::wstring typed_folder;
constexpr int file_name_box = 1152;  // the dialog's file name edit

// Finds the dialog by its caption, then cancels it or confirms a folder. A
// dialog that
// does not close on its own is cancelled a few seconds later, so a wrong
// answer fails the test instead of hanging it.
void CALLBACK act_on_dialog(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND dialog = find_own_window(nullptr, title_wide.c_str());
    if (!dialog) {
        if (dialog_found) KillTimer(nullptr, id);
        return;  // not up yet, or closed: next tick or done
    }
    if (!dialog_found) {
        dialog_found = true;
        // Confirming types the folder's path into the file name box, as a
        // user would (an empty box does not confirm under Wine).
        if (pending_action == dialog_action::confirm) SetDlgItemTextW(dialog, file_name_box, typed_folder.c_str());
        const int button = pending_action == dialog_action::cancel ? IDCANCEL : IDOK;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(dialog, button)));
        return;
    }
    if (++ticks_since_action % 30 == 0) cancel_stuck_dialog(dialog);
}

std::wstring run_dialog(window* owner, dialog_action action, const std::wstring& start) {
    pending_action = action;
    dialog_found = false;
    ticks_since_action = 0;
    SetTimer(nullptr, 0, 100, act_on_dialog);
    return select_folder_dialog(owner, title_utf8, start);
}

struct folder_dialog : ::testing::Test {
    window owner;
    std::wstring folder;
    void SetUp() override {
        owner.create("dialog owner", rect(50, 50, 200, 100), 0);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"lv_folder_dialog_test_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    void TearDown() override { RemoveDirectoryW(folder.c_str()); }
};

TEST_F(folder_dialog, CancelReturnsAnEmptyPath) {
    watchdog guard(60);
    for (window* w : {&owner, static_cast<window*>(nullptr)}) {
        std::wstring chosen = L"unchanged";
        EXPECT_NO_THROW(chosen = run_dialog(w, dialog_action::cancel, folder));
        EXPECT_TRUE(dialog_found) << "the caption carries the UTF-8 title";
        EXPECT_EQ(chosen, L"");
    }
}

TEST_F(folder_dialog, ConfirmReturnsTheFolderWithBackslashes) {
    watchdog guard(60);
    // Given with forward slashes: the answer uses backslashes only.
    std::wstring start = folder;
    for (wchar_t& c : start)
        if (c == L'\\') c = L'/';
    typed_folder = folder;
    const std::wstring chosen = run_dialog(&owner, dialog_action::confirm, start);
    ASSERT_TRUE(dialog_found);
    EXPECT_EQ(chosen.find(L'/'), std::wstring::npos);
    EXPECT_EQ(CompareStringOrdinal(chosen.c_str(), -1, folder.c_str(), -1, TRUE), CSTR_EQUAL)
        << to_utf8(chosen) << " vs " << to_utf8(folder);
}

TEST_F(folder_dialog, MissingOrEmptyStartFolderStillOpens) {
    watchdog guard(60);
    for (const std::wstring& start : {folder + L"\\does\\not\\exist", std::wstring()}) {
        std::wstring chosen = L"unchanged";
        EXPECT_NO_THROW(chosen = run_dialog(&owner, dialog_action::cancel, start));
        EXPECT_TRUE(dialog_found);
        EXPECT_EQ(chosen, L"");
    }
}

}  // namespace
