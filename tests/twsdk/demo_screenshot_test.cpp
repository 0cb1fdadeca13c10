// Every screen of the demo program against its golden picture
// (tests/twsdk/golden/twsdk_demo_NAME.png). The screenshots are kept under
// build/screenshots/ for a person to look at; a new screen's first picture
// is reviewed there and copied to the golden folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

std::wstring beside_this_program(const wchar_t* name) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

std::set<std::wstring> demo_pictures(const std::wstring& dir) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE h = FindFirstFileW((dir + L"\\twsdk_demo_*.png").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.insert(found.cFileName);
    while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

std::string narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

TEST(DemoScreenshot, EveryScreenMatchesItsGoldenPicture) {
    const std::wstring shot_dir = build_path(LV_SCREENSHOT_DIR);
    const std::wstring golden_dir = build_path(LV_TWSDK_GOLDEN_DIR);
    CreateDirectoryW(shot_dir.c_str(), nullptr);
    for (const std::wstring& old : demo_pictures(shot_dir)) DeleteFileW((shot_dir + L"\\" + old).c_str());

    std::wstring command =
        L"\"" + beside_this_program(L"twsdk_demo.exe") + L"\" --screenshot-all \"" + shot_dir + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    const DWORD waited = WaitForSingleObject(pi.hProcess, 120000);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the demo hung";
    ASSERT_EQ(code, 0u);

    const std::set<std::wstring> shots = demo_pictures(shot_dir);
    const std::set<std::wstring> goldens = demo_pictures(golden_dir);
    EXPECT_EQ(shots, goldens) << "every screen has a golden picture and every golden a screen";
    for (const std::wstring& name : shots) {
        SCOPED_TRACE(narrow(name));
        if (goldens.count(name)) expect_matches_golden(shot_dir + L"\\" + name, golden_dir + L"\\" + name);
    }
}

}  // namespace
