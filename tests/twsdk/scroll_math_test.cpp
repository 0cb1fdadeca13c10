// Scroll bar arithmetic at its edges: nothing to scroll, zero steps and
// ratios, contents far larger than the bar, values beyond 32 bits.
#include "twsdk/ui/core/scroll_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace twsdk::ui;

TEST(ScrollMath, ThumbAndRangeTable) {
    const struct {
        const char* name;
        scroll_track track;
        scroll_content content;
        std::int32_t range, position, thumb_start, thumb_length;
        // The rows bear out ratio = (usable track - thumb) / range: with buttons of 20 the usable
        // track is 300 - 2 * 20 = 260, the thumb 260 * 300 / 600 = 130 and the ratio (260 - 130) /
        // 300, while huge content keeps the thumb at 50, giving 250 / 29700.
        float ratio;
        bool needed;
        // Set only for an offset beyond the end: -500 against a range of 300 expects 300, while an
        // offset of +40 reads as position 0 with no correction.
        std::optional<std::int32_t> correction;
    } cases[] = {
        {"half the content visible", {300, 0, 50}, {600, 0, 300}, 300, 0, 0, 150, 0.5f, true, {}},
        {"scrolled to the end", {300, 0, 50}, {600, -300, 300}, 300, 300, 150, 150, 0.5f, true, {}},
        {"huge content: the thumb keeps its minimum",
         {300, 0, 50},
         {30000, 0, 300},
         29700,
         0,
         0,
         50,
         250.0f / 29700.0f,
         true,
         {}},
        {"content fits: nothing to scroll", {300, 0, 50}, {200, 0, 300}, 0, 0, 0, 300, 0.0f, false, {}},
        {"empty content", {300, 0, 50}, {0, 0, 300}, 0, 0, 0, 300, 0.0f, false, {}},
        {"scrolled past the end is brought back", {300, 0, 50}, {600, -500, 300}, 300, 300, 150, 150, 0.5f, true, 300},
        {"moved past the start counts as the start", {300, 0, 50}, {600, 40, 300}, 300, 0, 0, 150, 0.5f, true, {}},
        {"with buttons", {300, 20, 50}, {600, -300, 300}, 300, 300, 150, 130, 130.0f / 300.0f, true, {}},
        {"bar shorter than its buttons", {30, 20, 50}, {600, 0, 300}, 300, 0, 20, -10, 0.0f, true, {}},
        {"viewport of nothing", {300, 0, 50}, {600, 0, 0}, 600, 0, 0, 50, 250.0f / 600.0f, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const scroll_state s = compute_scroll(c.track, c.content);
        EXPECT_EQ(s.range, c.range);
        EXPECT_EQ(s.position, c.position);
        EXPECT_EQ(s.thumb_start, c.thumb_start);
        EXPECT_EQ(s.thumb_length, c.thumb_length);
        EXPECT_FLOAT_EQ(s.ratio, c.ratio);
        EXPECT_EQ(s.needed, c.needed);
        EXPECT_EQ(s.correction, c.correction);
    }
    // Between buttons of 20 the idle thumb starts at 20 and spans 300 - 2 * 20 = 260.
    const scroll_state idle = idle_scroll({300, 20, 50});
    EXPECT_EQ(idle.thumb_start, 20);
    EXPECT_EQ(idle.thumb_length, 260);
    EXPECT_FALSE(idle.needed);
}

TEST(ScrollMath, TravelStepsAndCoordinates) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Travel is divided by the ratio, so 150 / 0.5 = 300; a NaN or negative ratio yields 0 just
    // like a zero one.
    EXPECT_EQ(scroll_for_travel(150, 0.5f), 300);
    EXPECT_EQ(scroll_for_travel(-7, 0.5f), -14);
    EXPECT_EQ(scroll_for_travel(10, 0.0f), 0) << "nothing to scroll: no division by zero";
    EXPECT_EQ(scroll_for_travel(10, nan), 0);
    EXPECT_EQ(scroll_for_travel(10, -1.0f), 0);
    EXPECT_EQ(scroll_for_travel(1000, 1e-30f), INT32_MAX) << "saturates instead of overflowing";

    // Snapping truncates toward zero to a multiple of the step's magnitude and ignores a zero
    // step; INT32_MIN by 30 gives -71582788 * 30 = INT32_MIN + 8, and by -1 it stays INT32_MIN
    // without overflowing.
    const struct {
        std::int32_t value, step, snapped;
    } snaps[] = {
        {95, 30, 90},
        {-95, 30, -90},
        {29, 30, 0},
        {95, 0, 95},
        {95, -30, 90},
        {INT32_MIN, -1, INT32_MIN},
        {INT32_MIN, 30, INT32_MIN + 8},
    };
    for (const auto& s : snaps) EXPECT_EQ(snap_to_step(s.value, s.step), s.snapped) << s.value << " by " << s.step;

    // The coordinate is the scroll clamped to 0..range and negated, so 1000 gives -300 and -5
    // gives 0.
    EXPECT_EQ(coordinate_for_scroll(1000, 300), -300);
    EXPECT_EQ(coordinate_for_scroll(-5, 300), 0);
    EXPECT_EQ(coordinate_for_scroll(120, 300), -120);
    EXPECT_EQ(coordinate_for_scroll(120, -4), 0) << "a negative range scrolls nothing";
    EXPECT_EQ(coordinate_for_scroll(std::int64_t(INT32_MIN) * 4, 300), 0);

    // Coordinate plus move is held within -range..0: -100 + 60 = -40, while -10 + 60 = 50 is held
    // at 0, and the sum of INT32_MIN and INT64_MIN / 2 still lands on -300 because the addition
    // does not wrap.
    EXPECT_EQ(coordinate_after_move(-100, 60, 300), -40);
    EXPECT_EQ(coordinate_after_move(-10, 60, 300), 0) << "never past the start";
    EXPECT_EQ(coordinate_after_move(-290, -60, 300), -300) << "never past the end";
    EXPECT_EQ(coordinate_after_move(INT32_MIN, INT64_MIN / 2, 300), -300);

    // The delta is truncated toward zero and then multiplied, so -60.7 gives -60, and 1e300 is
    // limited to INT32_MAX before doubling, which needs the 64-bit result.
    EXPECT_EQ(wheel_move(60.0, 1), 60);
    EXPECT_EQ(wheel_move(60.0, 2), 120);
    EXPECT_EQ(wheel_move(-60.7, 1), -60);
    EXPECT_EQ(wheel_move(60.0, 0), 0) << "a missing multiplier: Shift-wheel does nothing";
    EXPECT_EQ(wheel_move(std::nan(""), 2), 0);
    EXPECT_EQ(wheel_move(1e300, 2), std::int64_t(INT32_MAX) * 2);
}

TEST(ScrollMath, TrackPressTable) {
    const scroll_track plain{300, 0, 50}, buttons{300, 20, 50};
    const scroll_state start = compute_scroll(plain, {600, 0, 300});       // thumb 0..150
    const scroll_state end = compute_scroll(plain, {600, -300, 300});      // thumb 150..300
    const scroll_state b_start = compute_scroll(buttons, {600, 0, 300});   // thumb 20..150
    const scroll_state b_end = compute_scroll(buttons, {600, -300, 300});  // thumb 150..280
    scroll_state nothing;  // a thumb somewhere, ratio 0: nothing to scroll
    nothing.thumb_length = 10;
    // A press beyond the thumb moves its trailing edge there: thumb 0..150 pressed at 200 then
    // starts at 50, and 50 / 0.5 = 100. With buttons, thumb 150..280 pressed at 60 starts at 60,
    // and (60 - 20) * 300 / 130 = 92.3 truncates to 92. Presses on the thumb or on a button give
    // no scroll.
    const struct {
        const char* name;
        const scroll_track& track;
        const scroll_state& state;
        std::int32_t p;
        std::optional<std::int32_t> scroll;
    } cases[] = {
        {"beyond the thumb: its trailing edge to the press", plain, start, 200, 100},
        {"on the thumb", plain, start, 100, {}},
        {"on the thumb's far edge", plain, start, 150, {}},
        {"before the thumb: its leading edge to the press", plain, end, 50, 100},
        {"at the very start", plain, end, 0, 0},
        {"first button", buttons, b_end, 10, {}},
        {"second button", buttons, b_start, 285, {}},
        {"track after the first button", buttons, b_end, 60, 92},
        {"track before the second button", buttons, b_start, 200, 115},
        {"nothing to scroll", plain, nothing, 200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(track_press_scroll(c.track, c.state, c.p), c.scroll);
    }
    // The leading edge lands on the press (within the truncation of a unit).
    const scroll_state moved = compute_scroll(buttons, {600, -92, 300});
    // Scroll 92 places the thumb at 20 + 92 * 130 / 300 = 59.87, which truncates to 59.
    EXPECT_NEAR(moved.thumb_start, 60, 1);
}

}  // namespace
