// Helpers of the installer's user-interface tests: a skinned window on an
// opaque black backdrop (so a painted pixel reads as its straight colour),
// the skin's colours as 8-bit pixels, and screenshots kept under
// build/screenshots/installer/ and compared with tests/installer/golden/.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "installer/app/ui/installer_skin.h"
#include "twsdk/ui/platform/bitmap_canvas.h"
#include "twsdk/ui/platform/window.h"
#include "ui_fixture.h"

namespace installer_test {

using namespace twsdk::ui;

// A window whose root paints opaque black, made after the skin is active.
class skinned_window : public window {
public:
    skinned_window(const char* title, std::int32_t width, std::int32_t height) {
        installer::ApplyInstallerSkin();
        create(title, rect(20, 20, width, height), 0);
        event_registry::instance().connect(&root(), this, event_id::paint, [this](const event_info&) {
            renderer& r = *get_renderer();
            r.set_fill_color(color(0, 0, 0, 1));
            r.fill_rect(rect(0, 0, root().bounds().width, root().bounds().height));
        });
    }
};

// 0xAARRGGBB of an opaque skin colour.
inline std::uint32_t pixel_of(const color& c) {
    auto byte = [](float v) { return std::uint32_t(std::lround(v * 255.0f)); };
    return 0xFF000000u | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

// Whether two pixels differ by at most `tolerance` in every channel.
inline bool near_pixel(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

inline std::string hex(std::uint32_t px) {
    char text[12];
    std::snprintf(text, sizeof text, "%08X", px);
    return text;
}

// The brightest pixel (by its green channel) of an area: where text is drawn
// in a light colour on a dark ground, its stems reach the text colour.
inline std::uint32_t brightest(const bitmap_canvas& canvas, const rect& area) {
    std::uint32_t best = 0;
    for (std::int32_t y = area.y; y < area.y + area.height; ++y)
        for (std::int32_t x = area.x; x < area.x + area.width; ++x) {
            const std::uint32_t px = canvas.pixel(x, y);
            if (((px >> 8) & 0xFF) > ((best >> 8) & 0xFF)) best = px;
        }
    return best;
}

// Saves the window's picture as build/screenshots/installer/NAME.png and
// compares it with tests/installer/golden/NAME.png.
inline void expect_screenshot(window& win, const std::string& name) {
    std::vector<std::uint8_t> pixels;
    std::int32_t w = 0, h = 0;
    ASSERT_TRUE(win.render_to_pixels(pixels, w, h));
    const std::wstring folder = ui_test::build_path(LV_SCREENSHOT_DIR) + L"\\installer";
    CreateDirectoryW(ui_test::build_path(LV_SCREENSHOT_DIR).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring wide_name(name.begin(), name.end());
    const std::wstring shot = folder + L"\\" + wide_name + L".png";
    ASSERT_TRUE(save_png(shot, pixels, w, h));
    ui_test::expect_matches_golden(shot, ui_test::build_path(LV_INSTALLER_GOLDEN_DIR) + L"\\" + wide_name + L".png");
}

}  // namespace installer_test
