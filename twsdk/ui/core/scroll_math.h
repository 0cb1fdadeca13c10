// The arithmetic of a scroll bar: how far its target can scroll, where the
// thumb sits and how long it is, and how pointer travel, wheel amounts and
// steps become scroll amounts. Pure numbers along the bar's axis, so the
// edges (nothing to scroll, a zero step, huge contents) are tested natively.
#pragma once

#include <cstdint>
#include <optional>

namespace twsdk::ui {

// The bar along its axis: its length, the side of one arrow button (0
// without buttons) and the shortest thumb.
struct scroll_track {
    std::int32_t bar_length = 0;
    std::int32_t button_side = 0;
    std::int32_t min_thumb = 0;
};

// The target along the axis: its size and coordinate inside its parent (the
// viewport), and the viewport's size.
struct scroll_content {
    std::int32_t target_length = 0;
    std::int32_t target_coordinate = 0;
    std::int32_t viewport_length = 0;
};

struct scroll_state {
    std::int32_t range = 0;     // how far the target can scroll, never below 0
    std::int32_t position = 0;  // how far it is scrolled, 0 to range
    float ratio = 0.0f;         // thumb travel per unit of scroll; 0 when nothing scrolls
    std::int32_t thumb_start = 0;
    std::int32_t thumb_length = 0;
    bool needed = false;  // the content is larger than the viewport
    // Set when the target must be moved to this scroll amount: the thumb
    // would end past the bar, or the content is scrolled past its end.
    std::optional<std::int32_t> correction;
};

// A bar without a target: the thumb is the whole track.
scroll_state idle_scroll(const scroll_track& track);
scroll_state compute_scroll(const scroll_track& track, const scroll_content& content);

// The scroll amount that a thumb travel stands for (travel / ratio,
// truncated). With ratio 0 nothing scrolls, and the amount is 0.
std::int32_t scroll_for_travel(std::int32_t travel, float ratio);
// The value snapped toward zero to a multiple of step; a step of 0 snaps
// nothing.
std::int32_t snap_to_step(std::int32_t value, std::int32_t step);
// The target coordinate that shows a scroll amount: -amount, kept within
// -range to 0.
std::int32_t coordinate_for_scroll(std::int64_t amount, std::int32_t range);
// The target coordinate after moving it by delta, kept within -range to 0.
std::int32_t coordinate_after_move(std::int32_t coordinate, std::int64_t delta, std::int32_t range);
// The move of one wheel event: the amount truncated, times the multiplier.
std::int64_t wheel_move(double amount, std::int32_t multiplier);

// A press on the bar away from the thumb. p is the pointer along the axis;
// the buttons, when the bar has them, are [0, s) and [bar_length - s,
// bar_length). A press before the thumb moves its leading edge to p, a press
// beyond it its trailing edge; presses on the buttons or the thumb give
// nothing.
std::optional<std::int32_t> track_press_scroll(const scroll_track& track, const scroll_state& state, std::int32_t p);

}  // namespace twsdk::ui
