// The check box: bands of its strip per state, arrangements of image and
// caption, flips by any mouse release, the bound bool and the focus outline.
#include "twsdk/ui/widgets/check_box.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

TEST(CheckBoxLayout, BandsAndArrangements) {
    const struct {
        std::int32_t frames;
        bool checked, hover, disabled;
        std::int32_t band;
    } bands[] = {
        {6, false, false, false, 0}, {6, true, false, false, 1}, {6, false, true, false, 2}, {6, true, true, false, 3},
        {6, false, true, true, 4},   {6, true, false, true, 5},  {4, true, true, true, 3},   {2, true, true, true, 1},
        {2, false, true, false, 0},  {1, true, false, false, 0},
    };
    for (const auto& b : bands)
        EXPECT_EQ(check_box_frame(b.frames, b.checked, b.hover, b.disabled), b.band)
            << b.frames << " bands, checked " << b.checked << " hover " << b.hover << " disabled " << b.disabled;

    // A 200-unit box, a 13-unit image, a 5-unit gap and a 50-unit caption.
    const struct {
        std::int32_t mode, image_x, text_x;
    } modes[] = {
        {0, 0, 18}, {1, 132, 150}, {2, 66, 84}, {3, 0, 150}, {4, 55, 0}, {5, 187, 132}, {6, 121, 66}, {7, 187, 0},
    };
    for (const auto& m : modes) {
        const auto places = arrange_check_box(m.mode, 200, 13, 5, 50);
        ASSERT_TRUE(places) << m.mode;
        EXPECT_EQ(places->image_x, m.image_x) << m.mode;
        EXPECT_EQ(places->text_x, m.text_x) << m.mode;
    }
    EXPECT_FALSE(arrange_check_box(8, 200, 13, 5, 50));
    EXPECT_FALSE(arrange_check_box(-1, 200, 13, 5, 50));
}

// A check box (20, 20, 200, 30) with a six-band strip of 10 x 10 bands in
// distinct colours and a focus colour of its own.
struct check_bench : ::testing::Test {
    const std::uint32_t colours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    std::vector<std::uint8_t> png;
    window win;
    check_box box;

    void SetUp() override {
        png = strip_png({colours[0], colours[1], colours[2], colours[3], colours[4], colours[5]}, 10, 10);
        win.create("check", rect(40, 40, 260, 100), 0);
        box.style.set_value("checkbox_image", make_style_value(image_value{png.data(), png.size(), 6, 1.0f}));
        box.style.set_color("checkbox_border_color_focus", color(1, 1, 1, 1));
        widget::create_child(win.root(), box, rect(20, 20, 200, 30));
    }
    // The colour of the band shown, as 0xRRGGBB (the image sits at x 0).
    std::uint32_t band_colour() {
        box.auto_size(0);
        return paint_window(win)->pixel(25, 35) & 0xFFFFFF;
    }
};

TEST_F(check_bench, NewBoxIsDisabledAndShowsItsBands) {
    EXPECT_FALSE(box.is_enabled(true)) << "disabled until its owner enables it";
    EXPECT_EQ(box.alignment_mode(), 2);
    EXPECT_EQ(box.image_rect(), rect(95, 10, 10, 10)) << "centred in mode 2 with no caption";
    EXPECT_EQ(band_colour(), colours[4]);
    box.checked = true;
    EXPECT_EQ(band_colour(), colours[5]);

    box.set_enabled(true);
    EXPECT_EQ(band_colour(), colours[1]);
    box.checked = false;
    EXPECT_EQ(band_colour(), colours[0]);

    // Hover through the window: the pointer enters the box.
    pointer_to(win, 25, 35);
    win.dispatch(event_id::mouse_move, 0, 0);
    EXPECT_TRUE(box.hover());
    EXPECT_EQ(band_colour(), colours[2]);
    box.checked = true;
    EXPECT_EQ(band_colour(), colours[3]);
    pointer_to(win, 250, 90);
    win.dispatch(event_id::mouse_move, 0, 0);
    EXPECT_FALSE(box.hover());

    // With an empty caption the gap is ignored.
    EXPECT_EQ(box.text_rect().x, 10);
    box.set_text("Caption");
    EXPECT_EQ(box.text_rect().x, 10 + 5);
    EXPECT_EQ(box.image_rect().x, 0);
}

TEST_F(check_bench, AnyReleaseFlipsAndAnnouncesTwice) {
    box.set_enabled(true);
    bool flag = false;
    box.bound_flag = &flag;
    struct notice {
        std::int32_t phase, extra;
        bool checked_then;
    };
    std::vector<notice> notices;
    event_registry::instance().connect(&box, this, event_id::value_changed, [&](const event_info& e) {
        notices.push_back({e.phase, e.extra, box.checked});
    });
    for (std::uintptr_t b : {std::uintptr_t(2), std::uintptr_t(0), std::uintptr_t(1)}) {
        SCOPED_TRACE(b);
        notices.clear();
        const bool before = box.checked;
        pointer_to(win, 100, 35);
        win.dispatch(event_id::mouse_up, b, 0);
        ASSERT_EQ(notices.size(), 2u);
        EXPECT_EQ(notices[0].phase, 0);
        EXPECT_EQ(notices[0].extra, 0);
        EXPECT_EQ(notices[0].checked_then, before) << "the first notice comes before the flip";
        EXPECT_EQ(notices[1].phase, 2);
        EXPECT_EQ(notices[1].extra, 0);
        EXPECT_EQ(notices[1].checked_then, !before);
        EXPECT_EQ(flag, box.checked) << "the bound bool follows";
    }

    // Changed from outside: shown at the next paint, without a notice.
    notices.clear();
    flag = !flag;
    paint_window(win);
    EXPECT_EQ(box.checked, flag);
    EXPECT_TRUE(notices.empty());

    // Changed from outside and flipped before any paint: the flip starts
    // from what the bool holds, so the click is not lost.
    flag = !flag;
    const bool outside = flag;
    win.dispatch(event_id::mouse_up, 0, 0);
    EXPECT_EQ(box.checked, !outside);
    EXPECT_EQ(flag, !outside);
}

TEST_F(check_bench, PressIsHandledAndFocusOutlineHidesUnderHover) {
    box.set_enabled(true);
    box.auto_size(0);  // image at (20, 30) .. (30, 40) in the window
    win.root().takes_bubbled_mouse = true;
    recorder rec;
    rec.watch(&win.root(), {event_id::mouse_down});
    rec.watch(&box, {event_id::mouse_down});
    pointer_to(win, 100, 35);
    win.dispatch(event_id::mouse_down, 0, 0);
    EXPECT_EQ(rec.count(&box, event_id::mouse_down), 1u);
    EXPECT_EQ(rec.count(&win.root(), event_id::mouse_down), 0u) << "handled: it does not bubble";
    EXPECT_EQ(win.focus(), &box);

    auto outline = [&] {
        auto canvas = paint_window(win);
        int n = 0;
        for (int x = 20; x < 30; ++x) n += (canvas->pixel(x, 30) & 0xFFFFFF) == 0xFFFFFF;
        return n;
    };
    pointer_to(win, 250, 90);
    win.dispatch(event_id::mouse_move, 0, 0);
    EXPECT_GT(outline(), 0) << "focused: outlined";
    pointer_to(win, 100, 35);
    win.dispatch(event_id::mouse_move, 0, 0);
    EXPECT_EQ(outline(), 0) << "focused and hovered: no outline";
}

}  // namespace
