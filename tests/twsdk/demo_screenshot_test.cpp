// Every screen of the demo program, in both builds of the toolkit, against
// its golden picture (tests/twsdk/golden/twsdk_demo_NAME.png). twsdk_demo is
// the plug-in's build, twsdk_installer_demo the installer's; the screens
// both show come out pixel for pixel the same. The screenshots are kept
// under build/screenshots/toolkit/ (the installer's build in installer/
// below it) for a person to look at; a new screen's first picture is
// reviewed there and copied to the golden folder.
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

// Runs one build of the demo with --screenshot-all into a fresh folder and
// returns the names of the pictures it drew.
std::set<std::wstring> draw_every_screen(const wchar_t* program, const std::wstring& shot_dir) {
    CreateDirectoryW(shot_dir.c_str(), nullptr);
    for (const std::wstring& old : demo_pictures(shot_dir)) DeleteFileW((shot_dir + L"\\" + old).c_str());
    std::wstring command = L"\"" + beside_this_program(program) + L"\" --screenshot-all \"" + shot_dir + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    if (!pi.hProcess) return {};
    const DWORD waited = WaitForSingleObject(pi.hProcess, 120000);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(waited, WAIT_OBJECT_0) << narrow(program) << " hung";
    EXPECT_EQ(code, 0u) << narrow(program);
    return demo_pictures(shot_dir);
}

TEST(DemoScreenshot, EveryScreenOfBothBuildsMatchesItsGoldenAndSharedScreensMatchEachOther) {
    const std::wstring plugin_dir = build_path(LV_SCREENSHOT_DIR);
    const std::wstring installer_dir = plugin_dir + L"\\installer";
    const std::wstring golden_dir = build_path(LV_TWSDK_GOLDEN_DIR);
    const std::wstring screenshots = plugin_dir.substr(0, plugin_dir.find_last_of(L'\\'));
    CreateDirectoryW(screenshots.c_str(), nullptr);

    const std::set<std::wstring> plugin_shots = draw_every_screen(L"twsdk_demo.exe", plugin_dir);
    const std::set<std::wstring> installer_shots = draw_every_screen(L"twsdk_installer_demo.exe", installer_dir);

    std::set<std::wstring> all = plugin_shots;
    all.insert(installer_shots.begin(), installer_shots.end());
    EXPECT_EQ(all, demo_pictures(golden_dir)) << "every screen has a golden picture and every golden a screen";
    for (const std::wstring& name : plugin_shots)
        expect_matches_golden(plugin_dir + L"\\" + name, golden_dir + L"\\" + name);
    for (const std::wstring& name : installer_shots)
        expect_matches_golden(installer_dir + L"\\" + name, golden_dir + L"\\" + name);

    // The same widget code in both builds draws the same pixels.
    std::size_t shared = 0;
    for (const std::wstring& name : plugin_shots) {
        if (!installer_shots.count(name)) continue;
        SCOPED_TRACE(narrow(name));
        ++shared;
        std::vector<std::uint8_t> a, b;
        std::int32_t aw = 0, ah = 0, bw = 0, bh = 0;
        ASSERT_TRUE(load_png_file(plugin_dir + L"\\" + name, a, aw, ah));
        ASSERT_TRUE(load_png_file(installer_dir + L"\\" + name, b, bw, bh));
        EXPECT_EQ(aw, bw);
        EXPECT_EQ(ah, bh);
        EXPECT_TRUE(a == b) << "the two builds drew different pixels";
    }
    EXPECT_GE(shared, 1u) << "a widget screen is shown by both builds";
}

}  // namespace
