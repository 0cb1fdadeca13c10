/*
 * Implements the push button. The constructor connects paint, pointer, key, focus, hover, style
 * and disabled handlers at once. A left press captures the pointer, and a release inside, or
 * Enter, raises clicked through click. paint draws the fill, back image, state image, border and
 * caption in that order, each look chosen from the pressed, hover, focus and toggled state.
 * frame_for turns that state into a strip band through button_frame. auto_size sets the width from
 * the measured caption.
 */
#include "twsdk/ui/widgets/generic_button.h"

#include <algorithm>

#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/widgets/widget_support.h"

namespace twsdk::ui {

namespace {

// These are compared with e.data: the mouse button in pointer events and the key code in key
// events.
constexpr std::uintptr_t left_button = 0;
constexpr std::uintptr_t enter_key = 13;

}  // namespace

// Untoggled, later checks overwrite earlier ones, so pressed beats disabled, which beats hover: 4
// bands, hovered and pressed, gives 3. Toggled, each state takes its own band when the strip has
// one and otherwise the untoggled band. For example, 5 bands, toggled and hovered gives 1, and 1
// band always gives 0.
std::int32_t button_frame(std::int32_t n, bool toggled, bool hover, bool disabled, bool pressed) {
    std::int32_t index = 0;
    if (!toggled) {
        if (hover && n >= 2) index = 1;
        if (disabled && n >= 3) index = 2;
        if (pressed && n >= 4) index = 3;
        return index;
    }
    index = n >= 5 ? 4 : 0;
    if (hover) index = n >= 6 ? 5 : n >= 2 ? 1 : index;
    if (disabled) index = n >= 7 ? 6 : n >= 3 ? 2 : index;
    if (pressed) index = n >= 8 ? 7 : n >= 4 ? 3 : index;
    return index;
}

generic_button::generic_button() : image_(std::make_unique<image>()), back_image_(std::make_unique<image>()) {
    auto& events = event_registry::instance();
    auto repaint = [this](const event_info&) { redraw(false); };
    events.connect(this, this, event_id::paint, &generic_button::paint);
    track_hover(*this, hover);
    events.connect(this, this, event_id::focus_lost, repaint);
    events.connect(this, this, event_id::focus_gained, repaint);
    events.connect(this, this, event_id::mouse_down, &generic_button::on_mouse_down);
    events.connect(this, this, event_id::mouse_up, &generic_button::on_mouse_up);
    events.connect(this, this, event_id::key_down, &generic_button::on_key_down);
    events.connect(this, this, event_id::style_changed, &generic_button::on_style_changed);
    // A disabled button drops its hover look, since the hover flag is cleared here.
    events.connect(this, this, event_id::disabled, [this](const event_info&) {
        hover = false;
        redraw(false);
    });
    tab_stop = true;
}

generic_button::~generic_button() {
    back_image_.reset();
    image_.reset();
}

bool generic_button::is_pressed() const {
    // Pressed needs both the capture and the pointer over the button, so dragging off shows the
    // button unpressed until it returns.
    return window::captured == this && pointer_inside(*this);
}

std::int32_t generic_button::frame_for(std::int32_t frames) const {
    return button_frame(frames, toggled, hover, !is_enabled(true), is_pressed());
}

void generic_button::paint() {
    renderer& r = painter_of(*this);
    const std::int32_t w = bounds().width, h = bounds().height;
    const int_pair margins = style.get_pair("button_text_margins");
    const std::int32_t mx = margins.first, my = margins.second;
    const bool pressed = is_pressed();
    const bool focused = owner_window() && owner_window()->focus() == this;

    // The background takes the first matching state in the order pressed, hover, toggled, normal.
    const style_key back_key = pressed   ? style_key("button_color_pressed")
                               : hover   ? style_key("button_color_hover")
                               : toggled ? style_key("button_color_toggle")
                                         : style_key("button_color_normal");
    const color back = dimmed(*this, style.get_color(back_key));
    r.set_fill_color(back);
    if (style.get_bool("button_round_edges")) {
        float radius = style.get_float("button_round_radius");
        // A zero radius makes pill ends: a height of 30 gives a radius of 15.
        if (radius == 0.0f) radius = float(h) / 2.0f;
        r.fill_rounded_rect(rect(0, 0, w, h), radius);
    } else {
        r.fill_rect(rect(0, 0, w, h));
    }
    // Both images are drawn over the fill and under the border and caption.
    paint_back_image();
    paint_image();

    // Later looks override earlier ones: focus, then hover, then pressed.
    color text_colour = style.get_color("button_font_color");
    r.set_stroke_style(0);
    color border = style.get_color("button_border_color_normal");
    if (focused) {
        r.set_stroke_style(1);
        border = style.get_color("button_border_color_focus");
    }
    if (hover) {
        r.set_stroke_style(0);
        border = style.get_color("button_border_color_hover");
        text_colour = style.get_color("button_font_color_hover");
    }
    if (pressed) text_colour = style.get_color("button_font_color_pressed");
    r.set_stroke(dimmed(*this, border), 1.0f);
    r.set_text_color(dimmed(*this, text_colour));
    r.draw_rect(rect(0, 0, w, h));

    r.set_font(style.get_text("button_font_name"), style.get_float("button_font_size"),
               style.get_int("button_font_weight"), style.get_int("button_font_style"),
               style.get_bool("button_text_underlined"));
    const std::int32_t alignment = style.get_int("button_font_alignment");
    r.set_text_alignment(alignment, style.get_int("button_font_vertical_alignment"));
    // The font and alignment are set even when there is no caption to draw.
    if (text.empty()) return;
    const rect inner(mx, my, w - 2 * mx, h - 2 * my);
    if (!style.get_bool("button_text_clip")) {
        r.draw_text(inner, text, {});
        return;
    }
    // Unwrapped in a box far wider than the inner area, cut to that area.
    // Alignments other than left and right are centred by the text format,
    // so they take the centred box.
    rect box(mx - 500, my, w - 2 * mx + 1000, h - 2 * my);
    if (alignment == 0) box = rect(mx, my, w + 1000, h - 2 * my);
    if (alignment == 2) box = rect(mx - 1000, my, w - 2 * mx + 1000, h - 2 * my);
    r.draw_text_clipped(box, inner, text);
}

void generic_button::paint_image() {
    const image_value value = style.get_image("button_image");
    // An image value of size 0 means there is no state image, so nothing is drawn.
    if (value.size == 0) return;
    if (!image_->loaded()) {
        if (!image_->load(value)) return;
        // The multiply filter is applied once, at load time, and only when it differs from plain
        // white at full alpha.
        const color filter = style.get_color("button_image_filter_multiply");
        if (filter.r != 1.0f || filter.g != 1.0f || filter.b != 1.0f || filter.a != 1.0f)
            image_->filter_multiply(filter, style.get_rect("button_image_filter_multiply_area"));
        const size frame = frame_size(*image_, value.frames);
        // The position is fixed at load time, centred in the bounds of that moment; later resizes
        // do not re-centre it.
        image_rect_ =
            rect((bounds().width - frame.width) / 2, (bounds().height - frame.height) / 2, frame.width, frame.height);
    }
    renderer& r = painter_of(*this);
    // The source row is the band index times the frame height.
    const rect source(0, frame_for(value.frames) * image_rect_.height, image_rect_.width, image_rect_.height);
    if (style.get_bool("button_image_strech"))
        r.draw_image_part_in_rect(rect(0, 0, bounds().width, bounds().height), *image_, source, image_opacity);
    else
        r.draw_image_part(point{image_rect_.x, image_rect_.y}, *image_, source, image_opacity);
}

// Left cap, stretched middle and right cap, over the top of the button.
void generic_button::paint_back_image() {
    const image_value value = style.get_image("button_back_image");
    if (value.size == 0) return;
    if (!back_image_->loaded() && !back_image_->load(value)) return;
    // The frame height also serves as the width of both end caps, so each cap is a square h by h.
    const std::int32_t h = frame_size(*back_image_, value.frames).height;
    const std::int32_t whole_width = back_image_->dip_size().width;
    const std::int32_t y = frame_for(value.frames) * h;
    renderer& r = painter_of(*this);
    // With a width of 120 and h=20, the middle is stretched from x=20 over 80 pixels, and the
    // right cap starts at 100, taken from the strip's last h columns.
    r.draw_image_part(point{0, 0}, *back_image_, rect(0, y, h, h), 1.0f);
    r.draw_image_part_in_rect(rect(h, 0, bounds().width - 2 * h, h), *back_image_, rect(h, y, h, h), 1.0f);
    r.draw_image_part(point{bounds().width - h, 0}, *back_image_, rect(whole_width - h, y, h, h), 1.0f);
}

void generic_button::on_mouse_down(const event_info& e) {
    if (e.data != left_button) return;
    // The capture makes the release reach this button even when it happens elsewhere.
    capture_pointer(*this);
    redraw(true);
}

void generic_button::on_mouse_up(const event_info& e) {
    // Releases that did not start with a press here are ignored.
    if (e.data != left_button || window::captured != this) return;
    release_pointer();
    // Released off the button: no click, and it already looks unpressed.
    if (!pointer_inside(*this)) return;
    // The toggle flips before click, so the clicked event carries the new toggled value.
    if (toggle_mode) toggled = !toggled;
    if (style.get_bool("button_reset_hover")) hover = false;
    redraw(false);
    click();
}

void generic_button::on_key_down(const event_info& e) {
    // Enter clicks without the pressed look and without any capture.
    if (e.data != enter_key) return;
    if (toggle_mode) {
        toggled = !toggled;
        redraw(false);
    }
    click();
}

void generic_button::click() {
    // The third value carries toggled as 1 or 0.
    event_registry::instance().raise(this, event_id::clicked, 2, 1, toggled ? 1 : 0, 0);
}

void generic_button::on_style_changed(const event_info& e) {
    if (changed_key_is(e, "button_image") || changed_key_is(e, "button_image_filter_multiply")) {
        if (image_->loaded()) image_->drop_device_bitmaps();
    } else if (changed_key_is(e, "button_back_image")) {
        if (back_image_->loaded()) back_image_->drop_device_bitmaps();
    }
    // Only keys that affect the measured width run auto_size again; every change repaints.
    for (const style_key& key :
         {style_key("button_auto_size"), style_key("button_auto_size_min_max"), style_key("button_text_margins"),
          style_key("button_font_name"), style_key("button_font_size"), style_key("button_font_weight"),
          style_key("button_font_style"), style_key("button_text_underlined")}) {
        if (changed_key_is(e, key)) {
            auto_size();
            break;
        }
    }
    redraw(false);
}

void generic_button::auto_size() {
    if (!style.get_bool("button_auto_size") || !owner_window()) return;
    renderer& r = painter_of(*this);
    r.set_font(style.get_text("button_font_name"), style.get_float("button_font_size"),
               style.get_int("button_font_weight"), style.get_int("button_font_style"),
               style.get_bool("button_text_underlined"));
    const std::int32_t mx = style.get_pair("button_text_margins").first;
    const int_pair limits = style.get_pair("button_auto_size_min_max");
    // A maximum of 0 means no limit, taken as 10000.
    const std::int32_t max_width = limits.second == 0 ? 10000 : limits.second;
    const std::int32_t text_width = text.empty() ? 0 : r.measure_text(text, size{0, 0}, {}).width;
    // With limits (60, 0) and mx=8, a caption 100 wide gives 130, and one 20 wide gives 60; the
    // minimum wins over a smaller maximum.
    const std::int32_t width = std::max(std::max(limits.first, 2 * mx), std::min(max_width, text_width + 30));
    const rect& b = bounds();
    // The height is kept, only raised to min_height.
    set_rect(rect(b.x, b.y, std::max(width, min_width), std::max(b.height, min_height)), true);
}

}  // namespace twsdk::ui
