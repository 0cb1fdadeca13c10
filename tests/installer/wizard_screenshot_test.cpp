// Every page and popup of the wizard, drawn by installer_screens.exe into
// build/screenshots/installer/, against its golden picture in
// tests/installer/golden/.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui_fixture.h"

namespace {

std::wstring beside_this_program(const wchar_t* name) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

TEST(WizardScreenshot, EveryPageAndPopupMatchesItsGoldenPicture) {
    const std::wstring shots = ui_test::build_path(LV_SCREENSHOT_DIR) + L"\\installer";
    CreateDirectoryW(ui_test::build_path(LV_SCREENSHOT_DIR).c_str(), nullptr);
    CreateDirectoryW(shots.c_str(), nullptr);
    const wchar_t* names[] = {L"welcome",      L"agreement",    L"versions",       L"versions_custom_folder",
                              L"popup_cancel", L"installing",   L"popup_failed",   L"partly_failed",
                              L"installed"};
    for (const wchar_t* name : names) DeleteFileW((shots + L"\\wizard_" + name + L".png").c_str());

    std::wstring command = L"\"" + beside_this_program(L"installer_screens.exe") + L"\" \"" + shots + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    const DWORD waited = WaitForSingleObject(pi.hProcess, 120000);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the screens program hung";
    EXPECT_EQ(code, 0u);

    for (const wchar_t* name : names) {
        SCOPED_TRACE(std::string(name, name + wcslen(name)));
        const std::wstring file = std::wstring(L"\\wizard_") + name + L".png";
        ui_test::expect_matches_golden(shots + file, ui_test::build_path(LV_INSTALLER_GOLDEN_DIR) + file);
    }
}

}  // namespace
