/*
 * Turns a scroll bar's geometry and its target's size and position into a range, a thumb size and
 * a thumb place. It also turns thumb travel, track presses, wheel moves and steps back into scroll
 * amounts and target coordinates. compute_scroll produces the ratio that scroll_for_travel and
 * track_press_scroll divide by. The 64-bit intermediates are clamped into 32 bits, so huge values
 * saturate instead of wrapping.
 */
#include "twsdk/ui/core/scroll_math.h"

#include <algorithm>
#include <cmath>

namespace twsdk::ui {

namespace {

std::int32_t narrow(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Truncation toward zero that cannot leave the 32-bit range (or read NaN).
std::int32_t truncate(double v) {
    if (!(v == v)) return 0;
    return std::int32_t(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
}

std::int32_t track_length(const scroll_track& t) {
    return narrow(std::int64_t(t.bar_length) - 2 * std::int64_t(t.button_side));
}

}  // namespace

scroll_state idle_scroll(const scroll_track& track) {
    scroll_state s;
    s.thumb_start = track.button_side;
    s.thumb_length = track_length(track);
    return s;
}

scroll_state compute_scroll(const scroll_track& track, const scroll_content& content) {
    scroll_state s;
    const std::int64_t t_len = content.target_length, v_len = content.viewport_length;
    s.range = narrow(std::max<std::int64_t>(t_len - v_len, 0));
    const std::int64_t scrolled = -std::int64_t(content.target_coordinate);
    // A target moved past its start (a positive coordinate) counts as not
    // scrolled: the thumb never leaves the track.
    s.position = narrow(std::clamp<std::int64_t>(scrolled, 0, s.range));
    // An empty target counts as fully visible, so the thumb fills the track.
    const float fraction = t_len ? float(v_len) / float(t_len) : 1.0f;
    const std::int32_t length = track_length(track);
    // Example: bar 100, buttons 10 and target 160 in a viewport of 80 give a track of 80 and a
    // fraction of 0.5. With a min_thumb under 40 the thumb is 40, the range is 80 and the ratio is
    // (80 - 40) / 80 = 0.5. Scrolled by 40, the thumb starts at 40 * 0.5 + 10 = 30.
    s.thumb_length = std::min(length, std::max(track.min_thumb, truncate(double(length) * fraction)));
    s.ratio = s.range ? float(std::int64_t(length) - s.thumb_length) / float(s.range) : 0.0f;
    // A negative or non-finite ratio is forced to 0, which scroll_for_travel reads as nothing to
    // scroll.
    if (!(s.ratio >= 0.0f) || !std::isfinite(s.ratio)) s.ratio = 0.0f;
    s.thumb_start = narrow(std::int64_t(truncate(double(s.position) * s.ratio)) + track.button_side);
    if (std::int64_t(s.thumb_start) + s.thumb_length > track.bar_length)
        s.correction = s.range;
    else if (scrolled > s.range)
        s.correction = s.position;
    s.needed = v_len < t_len;
    return s;
}

std::int32_t scroll_for_travel(std::int32_t travel, float ratio) {
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) return 0;
    return truncate(double(travel) / double(ratio));
}

std::int32_t snap_to_step(std::int32_t value, std::int32_t step) {
    if (step == 0) return value;
    const std::int64_t v = value;
    // The % operator truncates toward zero, so negative values snap upward: -7 with step 3 gives
    // -7 - (-1) = -6.
    return narrow(v - v % step);
}

std::int32_t coordinate_for_scroll(std::int64_t amount, std::int32_t range) {
    // With range 300, amount 50 gives -50 and amount 500 gives -300, while a negative amount gives
    // 0. A negative range counts as 0.
    return narrow(std::clamp<std::int64_t>(-amount, -std::int64_t(std::max(range, 0)), 0));
}

std::int32_t coordinate_after_move(std::int32_t coordinate, std::int64_t delta, std::int32_t range) {
    return coordinate_for_scroll(-(std::int64_t(coordinate) + delta), range);
}

std::int64_t wheel_move(double amount, std::int32_t multiplier) {
    return std::int64_t(truncate(amount)) * multiplier;
}

std::optional<std::int32_t> track_press_scroll(const scroll_track& track, const scroll_state& state, std::int32_t p) {
    const std::int32_t s = track.button_side;
    const std::int64_t thumb_end = std::int64_t(state.thumb_start) + state.thumb_length;
    // Both buttons step on release; a press on either is no track press.
    if (s > 0 && (p < s || std::int64_t(p) >= std::int64_t(track.bar_length) - s)) return std::nullopt;
    // The thumb's travel is measured from the end of the first button.
    std::int64_t travel;
    // Example: with buttons of 10, a thumb from 30 to 70 and ratio 0.5, a press at 20 is a travel
    // of 10 and scrolls to 20. A press at 80 is a travel of 80 - 40 - 10 = 30 and scrolls to 60.
    if (p < state.thumb_start)
        travel = std::int64_t(p) - s;
    else if (p > thumb_end)
        travel = std::int64_t(p) - state.thumb_length - s;
    else
        return std::nullopt;
    return scroll_for_travel(narrow(travel), state.ratio);
}

}  // namespace twsdk::ui
