/*
 * Implements the check box declared in check_box.h. The constructor only waits for the created
 * event, and on_created then connects the paint, mouse, focus and style handlers. auto_size reads
 * the sheet, measures the caption and loads the state strip, then lets arrange_check_box place
 * image and text along the width. paint picks a strip band with check_box_frame, and flip toggles
 * the state on any mouse release. Both paint and flip first copy bound_flag into checked, so the
 * owner's bool wins over the widget's own field.
 */
#include "twsdk/ui/widgets/check_box.h"

#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/widgets/widget_support.h"

namespace twsdk::ui {

// Later rules overwrite earlier ones, so disabled replaces hover rather than adding to it, and
// checked adds one to whichever pair was chosen. With 6 bands, checked and hovered gives 2+1=3.
// With 2 bands, hover and disabled are ignored and checked gives 1.
std::int32_t check_box_frame(std::int32_t n, bool checked, bool hover, bool disabled) {
    std::int32_t index = 0;
    if (hover && n >= 4) index = 2;
    if (disabled && n >= 6) index = 4;
    if (checked && n >= 2) index += 1;
    return index;
}

std::optional<check_box_places> arrange_check_box(std::int32_t mode, std::int32_t w, std::int32_t d, std::int32_t g,
                                                  std::int32_t t) {
    // j is the left edge that centres image, gap and text as one block. With w=100, d=16, g=5,
    // t=39, j is 20: mode 2 puts the image at 20 and the text at 41, and mode 1 puts the image at
    // 40 and the text at 61.
    const std::int32_t j = (w - d - g - t) / 2;
    switch (mode) {
        case 0:
            return check_box_places{0, d + g};
        case 1:
            return check_box_places{w - d - g - t, w - t};
        case 2:
            return check_box_places{j, j + d + g};
        case 3:
            return check_box_places{0, w - t};
        case 4:
            return check_box_places{t + g, 0};
        case 5:
            return check_box_places{w - d, w - d - g - t};
        case 6:
            return check_box_places{j + t + g, j};
        case 7:
            return check_box_places{w - d, 0};
        default:
            return std::nullopt;
    }
}

check_box::check_box() : image_(std::make_unique<image>()) {
    set_name("check_box");
    tab_stop = true;
    event_registry::instance().connect(this, this, event_id::created, &check_box::on_created);
}

check_box::~check_box() {
    image_.reset();
}

void check_box::on_created() {
    auto& events = event_registry::instance();
    auto repaint = [this](const event_info&) { redraw(false); };
    events.connect(this, this, event_id::paint, &check_box::paint);
    // Handled, so a press here does not bubble to a panel.
    events.connect(this, this, event_id::mouse_down, [](const event_info&) {});
    events.connect(this, this, event_id::mouse_up, &check_box::flip);
    track_hover(*this, hover_);
    events.connect(this, this, event_id::focus_lost, repaint);
    events.connect(this, this, event_id::focus_gained, repaint);
    events.connect(this, this, event_id::style_changed, &check_box::restyle);
    // Starts centred; set_text and restyle reuse whatever mode auto_size last stored.
    auto_size(2);
    // Disabled until its owner has bound it and enables it.
    set_enabled(false);
}

void check_box::set_text(std::string_view text) {
    text_.assign(text.data(), text.size());
    auto_size(alignment_mode_);
    redraw(false);
}

void check_box::auto_size(std::int32_t mode) {
    text_gap_ = style.get_int("checkbox_text_gap");
    size measured;
    // Without an owner window nothing is measured, so the text counts as 0 by 0 and gets no gap.
    if (owner_window()) {
        renderer& r = painter_of(*this);
        r.set_font(style.get_text("checkbox_font_name"), style.get_float("checkbox_font_size"),
                   style.get_int("checkbox_font_weight"), style.get_int("checkbox_font_style"), false);
        r.set_text_alignment(0, 1);
        if (!text_.empty()) measured = r.measure_text(text_, size{0, 0}, {});
    }
    const image_value value = style.get_image("checkbox_image");
    // The strip is loaded only while it is not yet loaded; a failed load keeps the previous frame
    // size.
    if (value.size != 0 && !image_->loaded() && image_->load(value)) {
        const size frame = frame_size(*image_, value.frames);
        image_width_ = frame.width;
        frame_height_ = frame.height;
    }
    const std::int32_t w = bounds().width, h = bounds().height;
    // Image and text are centred vertically: a height of 24 with a 16-pixel frame gives y=4.
    image_rect_ = rect(image_rect_.x, (h - frame_height_) / 2, image_width_, frame_height_);
    text_rect_ = rect(text_rect_.x, (h - measured.height) / 2, measured.width, measured.height);
    const std::int32_t gap = measured.width >= 1 ? text_gap_ : 0;
    if (auto places = arrange_check_box(mode, w, image_width_, gap, measured.width)) {
        image_rect_.x = places->image_x;
        text_rect_.x = places->text_x;
    }
    alignment_mode_ = mode;
    redraw(false);
}

void check_box::paint() {
    if (bound_flag) checked = *bound_flag;
    renderer& r = painter_of(*this);
    r.set_fill_color(style.get_color("checkbox_back_color"));
    r.fill_rect(rect(0, 0, bounds().width, bounds().height));

    const bool enabled = is_enabled(true);
    const image_value value = style.get_image("checkbox_image");
    if (image_->loaded()) {
        // The band index times the frame height selects the source row within the strip.
        const std::int32_t index = check_box_frame(value.frames, checked, hover_, !enabled);
        r.draw_image_part(point{image_rect_.x, image_rect_.y}, *image_,
                          rect(0, index * frame_height_, image_width_, frame_height_), 1.0f);
    }
    // The focus outline surrounds only the image and is left out while the pointer hovers.
    if (owner_window() && owner_window()->focus() == this && !hover_) {
        r.set_stroke_style(1);
        r.set_stroke(style.get_color("checkbox_border_color_focus"), 1.0f);
        r.draw_rect(image_rect_);
    }
    color text_colour = style.get_color("checkbox_font_color");
    // The caption is drawn at half opacity when the box is disabled.
    text_colour.a = enabled ? 1.0f : 0.5f;
    r.set_text_color(text_colour);
    r.set_font(style.get_text("checkbox_font_name"), style.get_float("checkbox_font_size"),
               style.get_int("checkbox_font_weight"), style.get_int("checkbox_font_style"), false);
    r.set_text_alignment(0, 0);
    if (!text_.empty()) r.draw_text(text_rect_, text_, {});
}

// Phase 0 is raised before anything changes, so its listeners still see the old state; phase 2
// follows the repaint.
void check_box::flip() {
    auto& events = event_registry::instance();
    events.raise(this, event_id::value_changed, 0, 0, 0, 0);
    // The bound bool may have changed since the last paint: flip what it
    // holds now, so a change made from outside is not lost.
    if (bound_flag) checked = *bound_flag;
    checked = !checked;
    // The new state goes back into the owner's bool, so the next paint reads the same value.
    if (bound_flag) *bound_flag = checked;
    redraw(false);
    events.raise(this, event_id::value_changed, 2, 0, 0, 0);
}

// The device bitmaps are dropped only when the image key itself changed; every style change lays
// the box out again in its current mode.
void check_box::restyle(const event_info& e) {
    if (changed_key_is(e, "checkbox_image")) image_->drop_device_bitmaps();
    auto_size(alignment_mode_);
    redraw(false);
}

}  // namespace twsdk::ui
