// The scroll bar on a real viewport: attaching, moving by value, wheel,
// thumb drags, presses in the track and on the arrows, a growing viewport,
// and what it draws.
#include "twsdk/ui/widgets/scroll_bar.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

// A 200 x 300 viewport at (10, 10) holding a 180 x 600 target and, at its
// right edge, a vertical bar (180, 0, 20, 300): range 300, a 150-unit thumb.
struct scroll_bench : ::testing::Test {
    window win;
    widget viewport, content;
    scroll_bar bar;
    // Values carried by the bar's `value_changed` events, in the order raised.
    std::vector<std::int64_t> reported;

    void SetUp() override { build(false); }
    // Clears any capture a failed drag left behind, so it cannot leak into the next test.
    void TearDown() override {
        window::captured = nullptr;
        ReleaseCapture();
    }
    void build(bool buttons) {
        win.create("scroll", rect(40, 40, 260, 340), 0);
        widget::create_child(win.root(), viewport, rect(10, 10, 200, 300));
        // The content starts 25 units down; attaching is expected to bring it back to 0.
        widget::create_child(viewport, content, rect(0, 25, 180, 600));
        bar.has_buttons = buttons;
        // A 50-unit minimum thumb and a Shift multiplier of 2, both relied on by the tests below.
        bar.style.set_int("scroll_min_size", 50);
        bar.style.set_int("scroll_speed_multiplier", 2);
        widget::create_child(viewport, bar, rect(180, 0, 20, 300));
        bar.attach(&content);
        event_registry::instance().connect(&bar, this, event_id::value_changed, [this](const event_info& e) {
            // The value travels in `e.data` as a pointer-sized integer; the cast back through
            // `intptr_t` keeps negative values.
            reported.push_back(std::int64_t(std::intptr_t(e.data)));
        });
    }
    // Scrolling moves the content up, so the scroll amount is its negated y.
    std::int32_t scrolled() const { return -content.bounds().y; }
    // The pointer at a point of the bar, given in the bar's coordinates.
    void pointer_on_bar(int x, int y) { pointer_to(win, 10 + 180 + x, 10 + y); }
    void wheel(double amount) {
        // The wheel is raised on the content, not the bar, with the address of the local amount as
        // its data.
        event_registry::instance().raise(&content, event_id::mouse_wheel, 2, 1,
                                         reinterpret_cast<std::uintptr_t>(&amount), 0);
    }
};

TEST_F(scroll_bench, AttachMeasuresAndMovesByValue) {
    EXPECT_EQ(content.bounds().y, 0) << "attached at the start";
    // Range 600 - 300 = 300, ratio 300 / 600 = 0.5, and thumb 300 * 0.5 = 150.
    EXPECT_EQ(bar.range(), 300);
    EXPECT_FLOAT_EQ(bar.ratio(), 0.5f);
    EXPECT_EQ(bar.thumb(), rect(0, 0, 20, 150));
    EXPECT_TRUE(bar.needed());
    EXPECT_TRUE(bar.is_visible(false));

    // Clamped to the range of 300, yet the event reports the 1000 that was passed.
    bar.set_position(1000, true);
    EXPECT_EQ(scrolled(), 300);
    EXPECT_EQ(bar.thumb().y, 150) << "at the end the thumb ends with the bar";
    EXPECT_EQ(reported.back(), 1000) << "the value as passed";
    bar.set_position(-40, true);
    EXPECT_EQ(scrolled(), 0);
    bar.step = 30;
    bar.set_position(95, false);
    // With step 30, 95 lands on 90, the multiple below it.
    EXPECT_EQ(scrolled(), 90) << "snapped toward zero";
    bar.step = 0;
    bar.set_position(95, false);
    EXPECT_EQ(scrolled(), 95) << "a zero step snaps nothing";

    content.set_rect(rect(0, content.bounds().y, 180, 30000), true);
    // 300 / 30000 of a 300-unit bar would be 3 units, raised to the 50 minimum.
    EXPECT_EQ(bar.thumb().height, 50) << "never shorter than the minimum";
    content.set_rect(rect(0, 0, 180, 250), true);
    // Content of 250 in a 300 viewport leaves nothing to scroll.
    EXPECT_EQ(bar.range(), 0);
    EXPECT_EQ(bar.ratio(), 0.0f);
    EXPECT_FALSE(bar.is_visible(false)) << "hidden while the content fits";
    bar.set_position(50, false);
    EXPECT_EQ(scrolled(), 0) << "nothing to scroll";
}

TEST_F(scroll_bench, WheelTable) {
    // Each row sets a start position, holds the listed keys (generic and side-specific codes) and
    // raises one wheel of the given amount.
    const struct {
        const char* name;
        std::int32_t from;
        double amount;
        std::vector<int> keys;
        std::int32_t to;
    } cases[] = {
        {"one notch towards the start", 200, 60, {}, 140},
        {"towards the end", 200, -60, {}, 260},
        {"never past the start", 20, 60, {}, 0},
        {"never past the end", 290, -60, {}, 300},
        {"Shift: times the multiplier", 200, 60, {VK_SHIFT, VK_LSHIFT}, 80},
        {"Ctrl: ignored", 200, 60, {VK_CONTROL, VK_LCONTROL}, 200},
        {"Ctrl with right Alt: scrolls", 200, 60, {VK_CONTROL, VK_LCONTROL, VK_MENU, VK_RMENU}, 140},
        {"a fraction of a unit", 200, 0.7, {}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar.set_position(c.from, true);
        held_keys keys(c.keys);
        wheel(c.amount);
        EXPECT_EQ(scrolled(), c.to);
    }
    // An empty style value removes the multiplier.
    bar.style.set_value("scroll_speed_multiplier", style_value{});
    bar.set_position(200, true);
    held_keys shift({VK_SHIFT, VK_LSHIFT});
    wheel(60);
    EXPECT_EQ(scrolled(), 200) << "no multiplier: Shift-wheel does nothing";
}

TEST_F(scroll_bench, ThumbDragSnapsTrackPressLandsExactly) {
    bar.step = 30;
    // y 75 lies inside the thumb (0..150), so the press grabs it.
    pointer_on_bar(10, 75);
    win.dispatch(event_id::mouse_down, 0, 0);
    ASSERT_TRUE(bar.dragging());
    EXPECT_EQ(window::captured, &bar);
    // Travels of 37 and 65, then 170, which pushes the thumb past the end of the track.
    for (int y : {112, 140, 75 + 170}) {
        pointer_on_bar(10, y);
        win.dispatch(event_id::mouse_move, 0, 0);
        EXPECT_EQ(scrolled() % 30, 0) << "a drag lands on whole steps: " << scrolled();
    }
    EXPECT_EQ(scrolled(), 300) << "dragged to the end";
    pointer_on_bar(10, 112);
    win.dispatch(event_id::mouse_move, 0, 0);
    // The 150-unit track spans the 300-unit range, so each unit of thumb travel is two of scroll.
    EXPECT_EQ(scrolled(), 60) << "37 units of travel are 74 of scroll, snapped to 60";
    win.dispatch(event_id::mouse_up, 0, 0);
    EXPECT_FALSE(bar.dragging());
    EXPECT_EQ(window::captured, nullptr);

    bar.set_position(0, true);
    pointer_on_bar(10, 250);
    win.dispatch(event_id::mouse_down, 0, 0);
    win.dispatch(event_id::mouse_up, 0, 0);
    // The press at 250 puts the thumb at 100..250; 100 * 2 = 200, which is not a multiple of the
    // step.
    EXPECT_EQ(scrolled(), 200) << "the thumb's far end moves to the press, unsnapped";
    EXPECT_EQ(bar.thumb().y + bar.thumb().height, 250);

    pointer_on_bar(10, 200);
    // Button 2 is the right button.
    win.dispatch(event_id::mouse_down, 2, 0);
    EXPECT_FALSE(bar.dragging()) << "the right button grabs nothing";
    EXPECT_EQ(scrolled(), 200);
    win.dispatch(event_id::mouse_up, 2, 0);
}

TEST_F(scroll_bench, ViewportGrowingPullsTheEndBack) {
    bar.set_position(300, true);
    viewport.set_rect(rect(10, 10, 200, 320), true);
    // A 320 viewport leaves range 280, so position 300 is pulled back to 280 and the content's
    // bottom meets 600 - 280 = 320.
    EXPECT_EQ(content.bounds().y, -280) << "the content's end meets the viewport's end";
    EXPECT_EQ(bar.range(), 280);
    EXPECT_EQ(bar.position(), 280);
}

struct arrow_bench : scroll_bench {
    // Holds the arrow picture's bytes for the rest of the test.
    std::vector<std::uint8_t> arrows;
    void SetUp() override { build(true); }
};

TEST_F(arrow_bench, ArrowsStepAndAreDrawn) {
    EXPECT_EQ(bar.first_button(), rect(0, 0, 20, 20));
    EXPECT_EQ(bar.second_button(), rect(0, 280, 20, 20));
    // The buttons take 20 units at each end, leaving a 260-unit track; half of it is a 130-unit
    // thumb starting at 20.
    EXPECT_EQ(bar.thumb(), rect(0, 20, 20, 130)) << "the track lies between the buttons";

    bar.set_position(100, true);
    const struct {
        int y;
        std::int32_t to;
    } presses[] = {{10, 90}, {0, 80}, {290, 90}, {299, 100}};
    for (const auto& p : presses) {
        pointer_on_bar(10, p.y);
        win.dispatch(event_id::mouse_down, 0, 0);
        win.dispatch(event_id::mouse_up, 0, 0);
        EXPECT_EQ(scrolled(), p.to) << "release at " << p.y;
    }

    // An 8 x 8 arrow picture: red upper half, green lower half.
    arrows = strip_png({0xFF0000, 0x00FF00}, 8, 4);
    bar.style.set_value("scroll_button_arrow_image",
                        make_style_value(image_value{arrows.data(), arrows.size(), 1, 1.0f}));
    bar.style.set_color("scroll_bar_back_color", color(0, 0, 1, 1));
    auto canvas = paint_window(win);
    const int bx = 10 + 180, by = 10;
    EXPECT_EQ(canvas->pixel(bx + 10, by + 9), red_px) << "up arrow in the first button";
    EXPECT_EQ(canvas->pixel(bx + 10, by + 290), green_px) << "down arrow in the second";
    EXPECT_EQ(canvas->pixel(bx + 2, by + bar.thumb().y + 2), blue_px) << "the thumb";
}

TEST(ScrollBar, HorizontalArrowsAndMoves) {
    window win;
    win.create("scroll", rect(40, 40, 320, 120), 0);
    widget viewport, content;
    scroll_bar bar;
    widget::create_child(win.root(), viewport, rect(0, 0, 300, 100));
    widget::create_child(viewport, content, rect(40, 0, 900, 80));
    bar.orientation = 1;
    bar.has_buttons = true;
    widget::create_child(viewport, bar, rect(0, 80, 300, 20));
    bar.attach(&content);
    EXPECT_EQ(content.bounds().x, 0);
    // Content 900 wide in a 300 viewport gives range 600; the offset of 40 was reset on attach.
    EXPECT_EQ(bar.range(), 600);
    EXPECT_EQ(bar.second_button(), rect(280, 0, 20, 20));
    bar.set_position(250, true);
    EXPECT_EQ(content.bounds().x, -250);

    // Left half red, right half green: 8 x 8 from two 4 x 8 columns.
    std::vector<std::uint8_t> bgra;
    // Bytes go in B, G, R, A order, so the left four columns are red and the right four green.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bgra.insert(bgra.end(), {0, std::uint8_t(x < 4 ? 0 : 255), std::uint8_t(x < 4 ? 255 : 0), 255});
    const auto arrows = png_of(bgra, 8, 8);
    bar.style.set_value("scroll_button_arrow_image",
                        make_style_value(image_value{arrows.data(), arrows.size(), 1, 1.0f}));
    auto canvas = paint_window(win);
    EXPECT_EQ(canvas->pixel(9, 80 + 10), red_px) << "left arrow in the first button";
    EXPECT_EQ(canvas->pixel(289, 80 + 10), green_px) << "right arrow in the second";

    bar.orientation = 7;
    bar.set_position(0, true);
    // With orientation 7, `set_position` leaves the content where it was.
    EXPECT_EQ(content.bounds().x, -250) << "an unknown orientation moves nothing";
}

}  // namespace
