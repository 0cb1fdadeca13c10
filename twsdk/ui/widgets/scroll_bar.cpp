/*
 * Implements the scroll bar. It has a thumb, an optional pair of arrow buttons, and the wiring
 * that moves an attached target widget inside its parent. Input and paint handlers are connected
 * only once the created event arrives; layout then places the buttons and an idle thumb. attach
 * listens to the target's resize, move, wheel and destroyed events and to the viewport's resize,
 * and these lead into update. update recomputes state_ through compute_scroll, then repositions
 * and shows or hides the bar. Thumb drags, track presses, arrow clicks and the wheel go through
 * set_position or scroll_by, which move the target with move_target and raise value_changed
 * through report.
 */
#include "twsdk/ui/widgets/scroll_bar.h"

#include <algorithm>

#include "twsdk/ui/platform/cursors.h"
#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/widgets/widget_support.h"

namespace twsdk::ui {

namespace {

// Compared with the event's data word; the mouse down and mouse up handlers act only when it
// matches.
constexpr std::uintptr_t left_button = 0;

// All four edges count as inside, so a point on the right or bottom border is a hit; for example,
// rect(0, 0, 10, 10) contains (10, 10).
bool inside(const rect& r, point p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

}  // namespace

// Only the created event is hooked here. The paint, mouse, wheel and resize handlers wait for
// on_created, so they are connected only after the widget has been created.
scroll_bar::scroll_bar() : arrow_image_(std::make_unique<image>()) {
    event_registry::instance().connect(this, this, event_id::created, &scroll_bar::on_created);
}

// Disconnects from the target first, so the target's events stop calling into this bar before its
// image is released.
scroll_bar::~scroll_bar() {
    detach();
    arrow_image_.reset();
}

// Runs layout at once so the buttons and thumb fit the initial size; later resizes run it through
// the resized connection.
void scroll_bar::on_created() {
    auto& events = event_registry::instance();
    events.connect(this, this, event_id::paint, &scroll_bar::on_paint);
    events.connect(this, this, event_id::mouse_down, &scroll_bar::on_mouse_down);
    events.connect(this, this, event_id::mouse_up, &scroll_bar::on_mouse_up);
    events.connect(this, this, event_id::mouse_move, &scroll_bar::on_mouse_move);
    events.connect(this, this, event_id::mouse_wheel, &scroll_bar::on_wheel);
    events.connect(this, this, event_id::resized, &scroll_bar::layout);
    layout();
}

// The button side is the bar's thickness (width when vertical, height when horizontal) and is 0
// without buttons. For example, a 16 x 200 vertical bar with buttons gives length 200 and side 16.
scroll_track scroll_bar::track() const {
    const std::int32_t side = has_buttons ? (vertical() ? bounds().width : bounds().height) : 0;
    return scroll_track{length_of(bounds()), side, style.get_int("scroll_min_size")};
}

// start and length run along the bar's axis; the thumb always spans the bar's full thickness.
void scroll_bar::place_thumb(std::int32_t start, std::int32_t length) {
    thumb_ = vertical() ? rect(0, start, bounds().width, length) : rect(start, 0, length, bounds().height);
}

// An orientation other than 0 or 1 leaves buttons and thumb as they were.
void scroll_bar::layout() {
    if (!oriented()) return;
    const std::int32_t w = bounds().width, h = bounds().height;
    if (has_buttons) {
        const std::int32_t c = vertical() ? w : h;
        first_button_ = rect(0, 0, c, c);
        // The buttons are squares with sides equal to the thickness, one at each end. For example,
        // a vertical 16 x 200 bar gets (0,0,16,16) and (0,184,16,16).
        second_button_ = vertical() ? rect(0, h - c, c, c) : rect(w - c, 0, c, c);
    } else {
        first_button_ = second_button_ = rect();
    }
    // Places an idle thumb first; update then replaces it with the target's real state when a
    // target and viewport exist.
    const scroll_state idle = idle_scroll(track());
    place_thumb(idle.thumb_start, idle.thumb_length);
    update();
}

void scroll_bar::update() {
    if (!oriented()) return;
    // The viewport is the target's parent; without either there is nothing to scroll against.
    const widget* viewport = target_ ? target_->parent() : nullptr;
    if (!viewport) {
        const scroll_state idle = idle_scroll(track());
        place_thumb(idle.thumb_start, idle.thumb_length);
        // Only needed is cleared; position, range and ratio keep their last values.
        state_.needed = false;
    } else {
        // Passes compute_scroll the content's length and coordinate and the viewport's length, all
        // along the scrolled axis.
        const scroll_state s = compute_scroll(
            track(), {length_of(target_->bounds()), axis_of(target_->bounds()), length_of(viewport->bounds())});
        state_ = s;
        place_thumb(s.thumb_start, s.thumb_length);
        // Moving the target runs this again through its moved event.
        if (s.correction) set_position(*s.correction, true);
    }
    // The bar is hidden when unbound or when the content fits. The next update that finds
    // scrolling needed shows it again.
    set_visible(viewport && state_.needed);
    redraw(false);
}

// A null target keeps any current binding. Otherwise the old binding is dropped first, so
// connections to an earlier target never pile up.
void scroll_bar::attach(widget* target) {
    if (!target) return;
    detach();
    target_ = target;
    // With an invalid orientation the target is stored but neither repositioned nor listened to.
    if (!oriented()) return;
    auto& events = event_registry::instance();
    const rect& b = target->bounds();
    // Puts the target back at the start of the scrolled axis and keeps the other coordinate; for
    // example, a vertical bar moves a target at (5,-40) to (5,0).
    const rect at_start = vertical() ? rect(b.x, 0, b.width, b.height) : rect(0, b.y, b.width, b.height);
    target->set_rect(rect(at_start.x, at_start.y, std::max(at_start.width, target->min_width),
                          std::max(at_start.height, target->min_height)),
                     true);
    // Only a vertical bar takes over the wheel above the target; a horizontal one gets wheel
    // events only over itself.
    if (vertical())
        target_connections_.push_back(events.connect(target, this, event_id::mouse_wheel, &scroll_bar::on_wheel));
    target_connections_.push_back(events.connect(target, this, event_id::resized, &scroll_bar::update));
    target_connections_.push_back(events.connect(target, this, event_id::moved, &scroll_bar::update));
    // A target that goes first leaves the bar without one, not with a
    // dangling pointer.
    target_connections_.push_back(events.connect(target, this, event_id::destroyed, [this](const event_info&) {
        target_ = nullptr;
        target_connections_.clear();
        update();
    }));
    // The viewport connection uses the parent the target has at this moment.
    if (widget* viewport = target->parent())
        target_connections_.push_back(
            events.connect(viewport, this, event_id::resized, &scroll_bar::on_viewport_resized));
    update();
}

// Disconnects every connection made by attach, including the viewport's, and forgets the target.
// The bar's own handlers stay connected.
void scroll_bar::detach() {
    for (connection_id c : target_connections_) event_registry::instance().disconnect(c);
    target_connections_.clear();
    target_ = nullptr;
}

// Changes only the scrolled coordinate and raises the sizes to the target's minimums. The moved
// event that set_rect raises runs update through attach's connection.
void scroll_bar::move_target(std::int32_t coordinate) {
    const rect& b = target_->bounds();
    rect r = vertical() ? rect(b.x, coordinate, b.width, b.height) : rect(coordinate, b.y, b.width, b.height);
    r.width = std::max(r.width, target_->min_width);
    r.height = std::max(r.height, target_->min_height);
    target_->set_rect(r, true);
}

// Places the value in the event's data word as a signed integer widened to pointer size, so
// negative values keep their sign.
void scroll_bar::report(std::int64_t value) {
    event_registry::instance().raise(this, event_id::value_changed, 2, 1, std::uintptr_t(std::intptr_t(value)), 0);
}

// Snapping affects only the coordinate the target moves to; the reported value is the caller's.
// For example, with step 10 and value 37 not exact, the target moves for 30 and 37 is reported.
// The value is reported even without a target.
void scroll_bar::set_position(std::int32_t value, bool exact) {
    if (target_ && oriented()) {
        const std::int32_t v = exact ? value : snap_to_step(value, step);
        move_target(coordinate_for_scroll(v, state_.range));
    }
    report(value);
}

void scroll_bar::scroll_by(std::int64_t delta) {
    // Reports whatever state_.position holds once move_target has returned.
    if (target_ && oriented()) move_target(coordinate_after_move(axis_of(target_->bounds()), delta, state_.range));
    report(state_.position);
}

void scroll_bar::on_wheel(const event_info& e) {
    // While Ctrl is held without the right Alt key, the wheel does nothing.
    const bool ctrl = key_is_down(VK_LCONTROL) || key_is_down(VK_RCONTROL) || key_is_down(VK_CONTROL);
    if (ctrl && !key_is_down(VK_RMENU)) return;
    // The event data points to the wheel amount as a double; no data means no movement.
    const double amount = e.data ? *reinterpret_cast<const double*>(e.data) : 0.0;
    const bool shift = key_is_down(VK_LSHIFT) || key_is_down(VK_RSHIFT) || key_is_down(VK_SHIFT);
    // Holding Shift multiplies the move by the style's speed multiplier; otherwise the factor is
    // 1.
    scroll_by(wheel_move(amount, shift ? style.get_int("scroll_speed_multiplier") : 1));
}

void scroll_bar::on_mouse_down(const event_info& e) {
    if (e.data != left_button || !oriented()) return;
    const point p = get_cursor_position(this);
    if (inside(thumb_, p)) {
        dragging_ = true;
        capture_pointer(*this);
        // drag_offset_ is the cursor minus the position scaled by ratio, on both axes, so
        // on_mouse_move can turn later cursor travel back into a position. For example, position
        // 50, ratio 0.5 and cursor y 100 give an offset y of 75.
        const std::int32_t d = std::int32_t(double(state_.position) * state_.ratio);
        drag_offset_ = point{p.x - d, p.y - d};
        return;
    }
    // Outside the thumb, track_press_scroll decides from the press coordinate where a track press
    // goes; when it returns a value, the bar jumps there exactly.
    if (auto scroll = track_press_scroll(track(), state_, axis_of(p))) set_position(*scroll, true);
}

void scroll_bar::on_mouse_move() {
    if (!dragging_) return;
    const point p = get_cursor_position(this);
    // Only travel along the bar's axis counts; the other coordinate of the offset is unused.
    const std::int32_t travel = vertical() ? p.y - drag_offset_.y : p.x - drag_offset_.x;
    // Not exact, so dragged positions snap to step.
    set_position(scroll_for_travel(travel, state_.ratio), false);
}

void scroll_bar::on_mouse_up(const event_info& e) {
    // A release first ends any drag and returns, so it never also acts as an arrow press.
    if (e.data != left_button) return;
    if (dragging_) {
        release_pointer();
        dragging_ = false;
        return;
    }
    if (!target_ || !has_buttons) return;
    const point p = get_cursor_position(this);
    // The first (top or left) button passes +step to scroll_by; the second passes -step.
    if (inside(first_button_, p))
        scroll_by(step);
    else if (inside(second_button_, p))
        scroll_by(-std::int64_t(step));
}

void scroll_bar::on_viewport_resized() {
    // For example, coordinate -300, content length 500 and a viewport grown to 400 leave a 200
    // gap, so the target moves to min(400-500, 0) = -100.
    if (target_ && oriented() && target_->parent()) {
        // The three values are widened to 64 bits so the sum in the check cannot overflow.
        const std::int64_t coordinate = axis_of(target_->bounds());
        const std::int64_t length = length_of(target_->bounds());
        const std::int64_t viewport = length_of(target_->parent()->bounds());
        // A grown viewport never shows a gap after the content's end.
        if (coordinate < 0 && coordinate + length < viewport)
            move_target(std::int32_t(std::min<std::int64_t>(viewport - length, 0)));
    }
    // Runs whether or not the target moved, so the thumb and visibility follow the new viewport
    // size.
    update();
}

void scroll_bar::on_paint() {
    paint_back(rect(0, 0, bounds().width, bounds().height));
    // With scroll_auto_hide the thumb is drawn only while scrolling is needed; without it, always.
    if (!style.get_bool("scroll_auto_hide") || state_.needed) paint_bar(thumb_);
    if (has_buttons) {
        paint(first_button_, true);
        paint(second_button_, false);
    }
}

void scroll_bar::paint_back(const rect& r) {
    renderer& out = painter_of(*this);
    out.set_fill_color(style.get_color("scroll_back_color"));
    out.fill_rect(r);
}

// The thumb with three grip lines across its middle.
void scroll_bar::paint_bar(const rect& r) {
    renderer& out = painter_of(*this);
    out.set_fill_color(style.get_color("scroll_bar_back_color"));
    out.fill_rect(r);
    out.set_stroke_style(0);
    out.set_stroke(style.get_color("scroll_bar_line_color"), 1.0f);
    // Three grip lines: one at the thumb's middle and one 3 units to either side, inset 4 from
    // both edges of the thickness.
    for (std::int32_t k : {-3, 0, 3}) {
        if (vertical()) {
            const std::int32_t m = r.y + r.height / 2 + k;
            out.draw_line(point{4, m}, point{r.width - 4, m});
        } else {
            const std::int32_t m = r.x + r.width / 2 + k;
            out.draw_line(point{m, 4}, point{m, r.height - 4});
        }
    }
}

// One arrow button; the arrow picture is 8 x 8, its halves the up, down,
// left and right arrows.
void scroll_bar::paint(const rect& r, bool first) {
    renderer& out = painter_of(*this);
    out.set_fill_color(style.get_color("scroll_button_back_color"));
    out.fill_rect(r);
    out.set_stroke_style(0);
    out.set_stroke(style.get_color("scroll_button_line_color"), 1.0f);
    if (vertical())
        out.draw_line(point{r.x, r.y}, point{r.x + r.width, r.y});
    else
        out.draw_line(point{r.x, r.y}, point{r.x, r.y + r.height});
    const image_value arrows = style.get_image("scroll_button_arrow_image");
    // The image is loaded once, from the first style image with data; later paints reuse it.
    if (arrows.size != 0 && !arrow_image_->loaded()) arrow_image_->load(arrows);
    // Without an image, the button shows only its fill and edge line.
    if (!arrow_image_->loaded()) return;
    // Centres an 8 x 4 half, starting 4 left of centre and 2 above it. For example, a 16 x 16
    // button at (0,184) draws at (4,190). The horizontal branch uses the 4 x 8 left and right
    // halves.
    if (vertical())
        out.draw_image_part(point{r.x + r.width / 2 - 4, r.y + r.height / 2 - 2}, *arrow_image_,
                            first ? rect(0, 0, 8, 4) : rect(0, 4, 8, 4), 1.0f);
    else
        out.draw_image_part(point{r.x + r.height / 2 - 2, r.y + r.width / 2 - 4}, *arrow_image_,
                            first ? rect(0, 0, 4, 8) : rect(4, 0, 4, 8), 1.0f);
}

}  // namespace twsdk::ui
