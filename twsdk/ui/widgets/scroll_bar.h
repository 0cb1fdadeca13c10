// Scrolls another widget, its target, inside the target's parent (the
// viewport) by moving the target's rect: a negative coordinate shows the
// later part of the content and the parent's clip cuts off the rest. A
// track, a thumb sized to the visible fraction and optional arrow buttons;
// thumb drags, presses in the track, arrow presses and the wheel move the
// target, and every move is reported as value_changed. The arithmetic is
// scroll_math's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/core/scroll_math.h"
#include "twsdk/ui/platform/image.h"
#include "twsdk/ui/widgets/widget.h"

namespace twsdk::ui {

class scroll_bar : public widget {
public:
    scroll_bar();
    ~scroll_bar() override;

    // Binds the bar to a target that already sits in its viewport.
    void attach(widget* target);
    // Scrolls to value (snapped toward zero to a multiple of step unless
    // exact) and reports the value as passed.
    void set_position(std::int32_t value, bool exact);
    // Moves the target by delta and reports the new position.
    void scroll_by(std::int64_t delta);

    // Arrow buttons at both ends; thumb and track; background.
    virtual void paint(const rect& r, bool first);
    virtual void paint_bar(const rect& r);
    virtual void paint_back(const rect& r);

    // Owners set these directly; buttons follow at the next resize.
    std::int32_t orientation = 0;  // 0 vertical, 1 horizontal
    bool has_buttons = false;
    std::int32_t step = 10;

    bool needed() const { return state_.needed; }
    bool dragging() const { return dragging_; }
    std::int32_t position() const { return state_.position; }
    std::int32_t range() const { return state_.range; }
    float ratio() const { return state_.ratio; }
    const rect& thumb() const { return thumb_; }
    const rect& first_button() const { return first_button_; }
    const rect& second_button() const { return second_button_; }
    widget* target() const { return target_; }

private:
    bool vertical() const { return orientation == 0; }
    bool oriented() const { return orientation == 0 || orientation == 1; }
    std::int32_t axis_of(point p) const { return vertical() ? p.y : p.x; }
    std::int32_t axis_of(const rect& r) const { return vertical() ? r.y : r.x; }
    std::int32_t length_of(const rect& r) const { return vertical() ? r.height : r.width; }
    scroll_track track() const;
    void place_thumb(std::int32_t start, std::int32_t length);
    void move_target(std::int32_t coordinate);
    void report(std::int64_t value);
    void detach();

    void on_created();
    void layout();
    void update();
    void on_paint();
    void on_mouse_down(const event_info& e);
    void on_mouse_up(const event_info& e);
    void on_mouse_move();
    void on_wheel(const event_info& e);
    void on_viewport_resized();

    std::unique_ptr<image> arrow_image_;
    rect thumb_, first_button_, second_button_;
    bool dragging_ = false;
    point drag_offset_;
    scroll_state state_;
    widget* target_ = nullptr;
    std::vector<connection_id> target_connections_;
};

}  // namespace twsdk::ui
