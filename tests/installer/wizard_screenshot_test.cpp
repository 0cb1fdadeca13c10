// Every page and popup of the wizard, drawn by installer_screens.exe into
// build/screenshots/installer/, against its golden picture in
// tests/installer/golden/.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "installer/app/ui/installer_skin.h"
#include "twsdk/ui/core/styles.h"
#include "ui_fixture.h"

namespace {

std::wstring beside_this_program(const wchar_t* name) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// WCAG relative luminance of an sRGB colour given as 0..1 channels.
double luminance(double r, double g, double b) {
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Over a picture's area, cut into 8 x 8 cells: the lowest contrast between
// the text colour and the ground of a cell (its lightest pixel: the text is
// dark, and a glyph's stems never fill a whole cell), and the number of
// cells that hold text (a pixel within 1.5:1 of the text colour).
struct ground_contrast {
    double lowest = 1e9;
    int cells_with_text = 0;
};

ground_contrast measure_ground(const std::wstring& png, const twsdk::ui::rect& area, double text_luminance) {
    std::vector<std::uint8_t> bgra;
    std::int32_t w = 0, h = 0;
    ground_contrast out;
    if (!twsdk::ui::load_png_file(png, bgra, w, h)) return out;
    for (std::int32_t cy = area.y; cy + 8 <= std::min(area.y + area.height, h); cy += 8)
        for (std::int32_t cx = area.x; cx + 8 <= std::min(area.x + area.width, w); cx += 8) {
            double lightest = 0.0, darkest = 1.0;
            for (std::int32_t y = cy; y < cy + 8; ++y)
                for (std::int32_t x = cx; x < cx + 8; ++x) {
                    const std::uint8_t* p = &bgra[(std::size_t(y) * w + x) * 4];
                    const double l = luminance(p[2] / 255.0, p[1] / 255.0, p[0] / 255.0);
                    lightest = std::max(lightest, l);
                    darkest = std::min(darkest, l);
                }
            out.lowest = std::min(out.lowest, contrast(lightest, text_luminance));
            out.cells_with_text += contrast(darkest, text_luminance) < 1.5;
        }
    return out;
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

    // The agreement's text (the skin's colour) stays readable on whatever is
    // drawn behind it: at least 4.5:1 in every cell of the text column,
    // which runs from 10 DIPs into the page area (right of the 450-wide
    // banner, below the 64-high header) to the scroll bar, down to the
    // footer.
    installer::ApplyInstallerSkin();
    const twsdk::ui::color text = twsdk::ui::theme().get_color("license_label_font_color");
    const ground_contrast agreement = measure_ground(shots + L"\\wizard_agreement.png",
                                                     twsdk::ui::rect(460, 64, 540, 560 - 64),
                                                     luminance(text.r, text.g, text.b));
    EXPECT_GT(agreement.cells_with_text, 200) << "no text was found on the agreement page";
    EXPECT_GE(agreement.lowest, 4.5) << "the agreement's text is hard to read on its ground";
}

}  // namespace
