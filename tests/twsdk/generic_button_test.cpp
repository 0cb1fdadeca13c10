// The panel and the push button: looks per state read back from a WIC
// target, the state image's bands, mouse and keyboard as tables, and sizing
// to the caption.
#include "twsdk/ui/widgets/generic_button.h"

#include <gtest/gtest.h>

#include <functional>

#include "twsdk/ui/widgets/generic_panel.h"
#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

// Each state gets its own plain colour, so one pixel tells which look was drawn; none is fully
// transparent.
constexpr color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), white(1, 1, 1, 1), none(0, 0, 0, 0);
constexpr std::uint32_t white_px = 0xFFFFFFFFu;

// A button (20, 20, 100, 30) in a 200 x 100 window, one plain colour per
// state and no borders, so a pixel tells the state.
struct button_bench : ::testing::Test {
    // A 200 x 100 window; the button spans x 20 to 120 and y 20 to 50 in window coordinates.
    window win;
    generic_button button;

    // The border colours are made transparent so a sampled pixel shows only the state fill.
    void SetUp() override {
        win.create("button", rect(40, 40, 200, 100), 0);
        widget::create_child(win.root(), button, rect(20, 20, 100, 30));
        theme& s = button.style;
        s.set_color("button_color_normal", red);
        s.set_color("button_color_hover", green);
        s.set_color("button_color_toggle", blue);
        s.set_color("button_color_pressed", white);
        for (const style_key& k : {style_key("button_border_color_normal"), style_key("button_border_color_hover"),
                                   style_key("button_border_color_focus")})
            s.set_color(k, none);
    }
    // A test that ends with the button still captured would leave window::captured set for the
    // next test.
    void TearDown() override {
        if (window::captured) release_capture();
    }
    // Clears both the framework's record of the capture and the system capture.
    void release_capture() {
        window::captured = nullptr;
        ReleaseCapture();
    }
    // Paints the whole window afresh on each call, so a read reflects every state change made just
    // before it.
    std::uint32_t at(int x, int y) { return paint_window(win)->pixel(x, y); }
    // Moves the pointer first so the press lands at (x, y). b is the button code: the tables use 0
    // for left and 2 for right.
    void press(int x, int y, std::uintptr_t b = 0) {
        pointer_to(win, x, y);
        win.dispatch(event_id::mouse_down, b, 0);
    }
    void release(int x, int y, std::uintptr_t b = 0) {
        pointer_to(win, x, y);
        win.dispatch(event_id::mouse_up, b, 0);
    }
};

// (70, 35) is the centre of the button.
TEST_F(button_bench, BackgroundPerState) {
    EXPECT_EQ(at(70, 35), red_px) << "normal";
    button.hover = true;
    EXPECT_EQ(at(70, 35), green_px) << "hover";
    button.hover = false;
    button.toggled = true;
    EXPECT_EQ(at(70, 35), blue_px) << "toggled";
    button.hover = true;
    EXPECT_EQ(at(70, 35), green_px) << "hover over toggled";
    button.toggled = false;

    button.set_enabled(false);
    EXPECT_FALSE(button.hover) << "disabling clears the hover";
    // When disabled, the alpha is about half, the red channel equals the alpha (red at full
    // strength, premultiplied), and green and blue stay zero.
    const std::uint32_t dim = at(70, 35);
    EXPECT_NEAR(int(dim >> 24), 128, 1) << "half alpha when disabled";
    EXPECT_EQ((dim >> 16) & 0xFF, dim >> 24) << "still red";
    EXPECT_EQ(dim & 0xFFFF, 0u);
    button.set_enabled(true);

    press(70, 35);
    EXPECT_EQ(window::captured, &button);
    EXPECT_TRUE(button.is_pressed());
    EXPECT_EQ(at(70, 35), white_px) << "pressed";
    // (120, 50) is the corner just past the button's 100 x 30 rect, yet it still shows pressed.
    pointer_to(win, 120, 50);
    EXPECT_EQ(at(70, 35), white_px) << "the right and bottom edges still count as on the button";
    pointer_to(win, 150, 80);
    EXPECT_EQ(at(70, 35), red_px) << "pressed, but the pointer is off the button";
}

TEST_F(button_bench, RoundEdgesAndFocusOutline) {
    // With square edges the corner pixel is filled.
    EXPECT_EQ(at(20, 20), red_px);
    button.style.set_bool("button_round_edges", true);
    // Radius 0 means a radius of half the 30 height, so (21, 21) falls outside the curve, while
    // (35, 21) lies past it.
    EXPECT_EQ(at(21, 21), clear_px) << "radius 0: half the height";
    EXPECT_EQ(at(35, 21), red_px);
    EXPECT_EQ(at(70, 35), red_px);
    button.style.set_value("button_round_radius", make_style_value(4.0f));
    // A 4-unit radius curves only the first few pixels, so (24, 21) is filled.
    EXPECT_EQ(at(24, 21), red_px);

    // Counts the pixels of the button's top row, x 20 to 119 at y 20, that match px; 100 means the
    // whole row.
    auto top_row = [&](std::uint32_t px) {
        auto canvas = paint_window(win);
        int n = 0;
        for (int x = 20; x < 120; ++x) n += canvas->pixel(x, 20) == px;
        return n;
    };
    button.style.set_bool("button_round_edges", false);
    button.style.set_color("button_border_color_focus", blue);
    button.style.set_color("button_border_color_hover", green);
    EXPECT_EQ(top_row(blue_px), 0);
    win.set_focus(&button, 0);
    // Dotted on Windows; Wine draws every stroke style solid.
    EXPECT_GT(top_row(blue_px), 30) << "the focus outline";
    button.hover = true;
    EXPECT_EQ(top_row(green_px), 100) << "the hover outline is solid and replaces the focus outline";
}

TEST(ButtonFrames, StripBandsPerState) {
    const struct {
        std::int32_t frames;
        bool toggled, hover, disabled, pressed;
        std::int32_t band;
    } cases[] = {
        {1, false, true, true, true, 0},   {4, false, false, false, false, 0}, {4, false, true, false, false, 1},
        {4, false, true, true, false, 2},  {4, false, true, true, true, 3},    {2, false, true, true, true, 1},
        {4, true, false, false, false, 0}, {4, true, true, false, true, 3},    {8, true, false, false, false, 4},
        {8, true, true, false, false, 5},  {8, true, false, true, false, 6},   {8, true, true, true, true, 7},
        {5, true, true, false, false, 1},  {0, false, true, false, false, 0},
    };
    // Bands run normal, hover, disabled, pressed, with pressed over disabled over hover. Toggled
    // adds 4 only when there are 8 bands; with 4 or 5 it is ignored. Two bands give 1 where four
    // give 3, and 0 or 1 frames always give 0.
    for (const auto& c : cases)
        EXPECT_EQ(button_frame(c.frames, c.toggled, c.hover, c.disabled, c.pressed), c.band)
            << c.frames << " bands, toggled " << c.toggled << " hover " << c.hover << " disabled " << c.disabled
            << " pressed " << c.pressed;
}

TEST_F(button_bench, StateImageBandsAndFilter) {
    // Four 10 x 10 bands: normal, hover, disabled, pressed.
    const auto png = strip_png({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, 10, 10);
    button.set_rect(rect(20, 20, 30, 30), true);
    button.style.set_color("button_color_normal", none);
    button.style.set_color("button_color_hover", none);
    button.style.set_color("button_color_pressed", none);
    button.style.set_value("button_image", make_style_value(image_value{png.data(), png.size(), 4, 1.0f}));
    EXPECT_EQ(at(35, 35), red_px);
    // The 10 x 10 band is centred in 30 x 30 at (10, 10), or window (30, 30) to (40, 40).
    EXPECT_EQ(button.image_rect(), rect(10, 10, 10, 10)) << "centred when decoded";
    // (25, 25) lies outside the image, and the fills are transparent.
    EXPECT_EQ(at(25, 25), clear_px);
    button.hover = true;
    EXPECT_EQ(at(35, 35), green_px);
    press(35, 35);
    EXPECT_EQ(at(35, 35), white_px);
    release(35, 35);
    button.set_enabled(false);
    EXPECT_EQ(at(35, 35), blue_px);
    button.set_enabled(true);
    button.toggle_mode = true;
    button.toggled = true;
    button.hover = false;
    EXPECT_EQ(at(35, 35), red_px) << "four bands hold no toggled look";

    button.toggled = false;
    button.style.set_color("button_image_filter_multiply", color(0, 1, 1, 1));
    // Multiplying the red band by (0, 1, 1, 1) zeroes every colour channel and leaves opaque
    // black.
    EXPECT_EQ(at(35, 35), 0xFF000000u) << "decoded again and multiplied";
    button.style.set_bool("button_image_strech", true);
    // The key is spelled as the style reads it; (21, 21) lies outside the centred image, so black
    // there means the image covers the button.
    EXPECT_EQ(at(21, 21), 0xFF000000u) << "stretched over the whole button";
}

TEST_F(button_bench, MouseAndKeyboardTable) {
    struct step {
        enum { press, release, key } what;
        int x, y;
        std::uintptr_t data;  // button or key code
    };
    const struct {
        const char* name;
        bool toggle_mode;
        std::vector<step> steps;
        std::vector<std::uintptr_t> clicks;
    } cases[] = {
        {"press and release inside", false, {{step::press, 70, 35, 0}, {step::release, 70, 35, 0}}, {0}},
        {"released outside", false, {{step::press, 70, 35, 0}, {step::release, 150, 80, 0}}, {}},
        {"released on the right edge", false, {{step::press, 70, 35, 0}, {step::release, 120, 35, 0}}, {0}},
        {"released on the bottom edge", false, {{step::press, 70, 35, 0}, {step::release, 70, 50, 0}}, {0}},
        {"right button", false, {{step::press, 70, 35, 2}, {step::release, 70, 35, 2}}, {}},
        {"right release while the left is held",
         false,
         {{step::press, 70, 35, 0}, {step::release, 70, 35, 2}, {step::release, 70, 35, 0}},
         {0}},
        {"toggle mode flips",
         true,
         {{step::press, 70, 35, 0}, {step::release, 70, 35, 0}, {step::press, 70, 35, 0}, {step::release, 70, 35, 0}},
         {1, 0}},
        {"Enter", false, {{step::key, 0, 0, 13}}, {0}},
        {"Enter in toggle mode", true, {{step::key, 0, 0, 13}, {step::key, 0, 0, 13}}, {1, 0}},
        {"other keys", false, {{step::key, 0, 0, 32}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        button.toggle_mode = c.toggle_mode;
        // Each case starts untoggled and focused, because the previous case may have toggled the
        // button or the key steps need focus.
        button.toggled = false;
        win.set_focus(&button, 0);
        std::vector<std::uintptr_t> clicks;
        const connection_id id = event_registry::instance().connect(
            &button, this, event_id::clicked, [&](const event_info& e) { clicks.push_back(e.data); });
        for (const step& s : c.steps) {
            if (s.what == step::press) press(s.x, s.y, s.data);
            if (s.what == step::release) release(s.x, s.y, s.data);
            if (s.what == step::key) win.dispatch(event_id::key_down, s.data, 0);
        }
        EXPECT_EQ(clicks, c.clicks);
        // The captured check holds after every case, including releases outside the button.
        EXPECT_EQ(window::captured, nullptr) << "every press let go";
        // Disconnecting keeps earlier cases' handlers from adding clicks to later cases.
        event_registry::instance().disconnect(id);
    }
}

TEST_F(button_bench, AutoSizeFollowsCaptionAndStyle) {
    button.style.set_value("button_auto_size_min_max", make_style_value(int_pair{0, 0}));
    button.style.set_value("button_text_margins", make_style_value(int_pair{20, 0}));
    button.style.set_bool("button_auto_size", true);
    // With an empty caption, the 20 margins on each side give 40, above the 30 minimum.
    EXPECT_EQ(button.bounds(), rect(20, 20, 40, 30)) << "empty caption: max(2 mx, 30)";

    button.text = "A caption long enough to pass one hundred units";
    button.auto_size();
    const std::int32_t wide = button.bounds().width;
    // A {0, 0} minimum and maximum puts no cap on the width.
    EXPECT_GT(wide, 150);
    button.style.set_value("button_auto_size_min_max", make_style_value(int_pair{0, 100}));
    // Changing the limits resizes at once, without an auto_size() call.
    EXPECT_EQ(button.bounds().width, 100) << "held to the maximum";
    EXPECT_EQ(button.bounds().height, 30) << "the height never changes";

    button.style.set_value("button_auto_size_min_max", make_style_value(int_pair{0, 0}));
    button.text = "Short";
    button.auto_size();
    const std::int32_t small = button.bounds().width;
    button.style.set_value("button_font_size", make_style_value(22.0f));
    // A larger font measures the caption wider and resizes without an explicit call.
    EXPECT_GT(button.bounds().width, small) << "a font change sizes it again";
    button.set_rect(rect(20, 20, 77, 30), true);
    button.style.set_color("button_color_hover", blue);
    // The width set by hand survives, because colour keys do not trigger auto-sizing.
    EXPECT_EQ(button.bounds().width, 77) << "a colour change only repaints";
}

TEST(GenericPanel, BackgroundAndBorderFromItsSheet) {
    window win;
    win.create("panel", rect(0, 0, 100, 100), 0);
    generic_panel panel;
    widget::create_child(win.root(), panel, rect(10, 10, 50, 40));
    panel.style.set_color("default_back_color", red);
    panel.style.set_color("default_border_color", blue);
    panel.style.set_value("default_border_width", make_style_value(2.0f));
    auto canvas = paint_window(win);
    EXPECT_EQ(canvas->pixel(30, 30), red_px);
    // The panel spans x 10 to 59 and y 10 to 49. Pixels 10, 11 and (59, 49) lie within the 2-unit
    // border, and x 60 is outside.
    EXPECT_EQ(canvas->pixel(10, 30), blue_px);
    EXPECT_EQ(canvas->pixel(11, 30), blue_px) << "a 2-unit border inside the rect";
    EXPECT_EQ(canvas->pixel(59, 49), blue_px);
    EXPECT_EQ(canvas->pixel(60, 30), clear_px);
}

}  // namespace
