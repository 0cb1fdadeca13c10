// The demo program's window against its golden picture. The screenshot is
// kept under build/screenshots/ for a person to look at.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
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

// Runs the demo for one screen and compares its picture with the golden one.
void check_screen(const wchar_t* screen, const wchar_t* golden) {
    const std::wstring shot_dir = build_path(LV_SCREENSHOT_DIR);
    CreateDirectoryW(shot_dir.c_str(), nullptr);
    const std::wstring shot = shot_dir + L"\\" + golden;
    DeleteFileW(shot.c_str());

    std::wstring command = L"\"" + beside_this_program(L"twsdk_demo.exe") + L"\" --screen " + screen +
                           L" --screenshot \"" + shot + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    const DWORD waited = WaitForSingleObject(pi.hProcess, 60000);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the demo hung";
    ASSERT_EQ(code, 0u);

    std::vector<std::uint8_t> got, want;
    std::int32_t gw = 0, gh = 0, ww = 0, wh = 0;
    ASSERT_TRUE(load_png_file(shot, got, gw, gh));
    ASSERT_TRUE(load_png_file(build_path(LV_TWSDK_GOLDEN_DIR "/") + golden, want, ww, wh))
        << "golden picture missing";
    ASSERT_EQ(gw, ww);
    ASSERT_EQ(gh, wh);
    // Text is drawn by the system's rasteriser: allow small differences in
    // a few pixels, but not a missing or moved element.
    std::size_t off = 0;
    for (std::size_t i = 0; i < got.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(got[i + c]) - int(want[i + c])));
        off += worst > 40;
    }
    EXPECT_LE(off, got.size() / 4 / 200) << off << " pixels differ";
}

TEST(DemoScreenshot, MatchesTheGoldenPicture) {
    check_screen(L"toolkit", L"twsdk_demo.png");
}

TEST(DemoScreenshot, TextLabels) {
    check_screen(L"labels", L"twsdk_demo_labels.png");
}

TEST(DemoScreenshot, Tooltip) {
    check_screen(L"tooltips", L"twsdk_demo_tooltips.png");
}

}  // namespace
