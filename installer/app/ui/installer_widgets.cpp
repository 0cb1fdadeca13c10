/*
 * Paints the installer's widgets from style keys and wires their events. The rounded button reads
 * the generic button keys, which ApplyBackRemaps or ApplyNextRemaps redirect to the skin's
 * rounded-button keys. The link button connects its hover and hidden handlers only once it is
 * created, then flips its underline and cursor. The separator, the progress bar and the
 * installed-state checkbox draw themselves from their own keys; the checkbox's keys are redirected
 * when CreateInstalledCheckbox builds it.
 */
#include "installer/app/ui/installer_widgets.h"

#include <cmath>

#include "twsdk/ui/platform/cursors.h"
#include "twsdk/ui/widgets/widget_support.h"

namespace installer {

using namespace twsdk::ui;

namespace {

constexpr std::uint32_t kArrowCursor = 0;
constexpr std::uint32_t kHandCursor = 6;

// One generic key the paint code asks for, with its target key in the back set and in the next
// set.
struct Remap {
    style_key asked;
    style_key back;
    style_key next;
};

// In the next set the normal text colour reads the hover key too, so a
// NEXT-style caption keeps its bright colour in both states.
const Remap kRoundedButtonRemaps[] = {
    {"button_color_normal", "rounded_button_back_color_normal", "rounded_button_next_back_color_normal"},
    {"button_color_hover", "rounded_button_back_color_hover", "rounded_button_next_back_color_hover"},
    {"button_font_color", "rounded_button_font_color_normal", "rounded_button_font_color_hover"},
    {"button_font_color_hover", "rounded_button_font_color_hover", "rounded_button_font_color_hover"},
    {"button_font_name", "rounded_button_font_name", "rounded_button_font_name"},
    {"button_font_size", "rounded_button_font_size", "rounded_button_font_size"},
};

}  // namespace

void RoundedButton::paint() {
    renderer& r = painter_of(*this);
    const std::int32_t w = bounds().width, h = bounds().height;
    // Worked example with h = 30: end is 15 and radius is 14. The two caps are then centred at
    // (15, 15) and (w - 15, 15), and the middle rectangle covers x 15 to w - 15 and y 1 to 29,
    // matching the caps' height.
    const std::int32_t end = round_half_away(h * 0.5);
    const float radius = float(h) * 0.5f - 1.0f;
    const bool enabled = is_enabled(true);

    // Disabled wins over hover; only an enabled button shows the hover colour.
    r.set_fill_color(!enabled ? style.get_color("rounded_button_back_color_disabled")
                     : hover  ? style.get_color("button_color_hover")
                              : style.get_color("button_color_normal"));
    r.fill_circle(point{end, end}, radius, rect());
    r.fill_circle(point{w - end, end}, radius, rect());
    // On a button no wider than two caps, the overlapping circles alone make the shape.
    if (w > 2 * end) r.fill_rect(rect(end, 1, w - 2 * end, h - 2));

    // Each later assignment overrides the one before, so the disabled colour wins over the hover
    // colour, which wins over the normal one.
    color text_colour = style.get_color("button_font_color");
    if (hover) text_colour = style.get_color("button_font_color_hover");
    if (!enabled) text_colour = style.get_color("rounded_button_font_color_disabled");
    r.set_text_color(text_colour);
    r.set_font(style.get_text("button_font_name"), style.get_float("button_font_size"),
               style.get_int("button_font_weight"), style.get_int("button_font_style"), false);
    r.set_text_alignment(1, 0);
    if (!text.empty()) r.draw_text(rect(0, 0, w, h), text, {});
}

void ApplyBackRemaps(RoundedButton& button) {
    // Every key of the table is redirected, so the generic keys read in paint never reach the
    // toolkit's own button values.
    for (const Remap& m : kRoundedButtonRemaps) button.style.set_remap(m.asked, m.back);
}

void ApplyNextRemaps(RoundedButton& button) {
    for (const Remap& m : kRoundedButtonRemaps) button.style.set_remap(m.asked, m.next);
}

LinkButton::LinkButton() {
    // The remaining handlers need the created widget, so they are connected from OnCreated.
    event_registry::instance().connect(this, this, event_id::created, &LinkButton::OnCreated);
}

void LinkButton::OnCreated() {
    auto& events = event_registry::instance();
    events.connect(this, this, event_id::mouse_enter, &LinkButton::OnHover);
    events.connect(this, this, event_id::mouse_leave, &LinkButton::OnHover);
    events.connect(this, this, event_id::hidden, &LinkButton::OnHidden);
}

// Enter and leave are both routed here and told apart by the event id; any other id returns
// without a redraw.
void LinkButton::OnHover(const event_info& e) {
    if (e.id == event_id::mouse_enter) {
        style.set_bool("button_text_underlined", true);
        set_cursor(kHandCursor);
    } else if (e.id == event_id::mouse_leave) {
        style.set_bool("button_text_underlined", false);
        set_cursor(kArrowCursor);
    } else {
        return;
    }
    redraw(false);
}

void LinkButton::OnHidden() {
    // Resets the pointer so the hand cursor does not stay after the link disappears from under it.
    set_cursor(kArrowCursor);
}

void BreakLine::paint() {
    renderer& r = painter_of(*this);
    // A one-pixel line across the full width at half height.
    const std::int32_t y = bounds().height / 2;
    r.set_stroke_style(0);
    r.set_stroke(style.get_color("breakline_color"), 1.0f);
    r.draw_line(point{0, y}, point{bounds().width, y});
}

void ProgressBar::paint() {
    renderer& r = painter_of(*this);
    const std::int32_t w = bounds().width, h = bounds().height;
    r.set_fill_color(style.get_color("progress_bar_back_color"));
    r.fill_rect(rect(0, 0, w, h));
    // The owner's fraction may come from counts that overshoot or from a
    // division by nothing: the bar never draws outside itself.
    const float fraction = std::isnan(progress) ? 0.0f : progress < 0.0f ? 0.0f : progress > 1.0f ? 1.0f : progress;
    // Example: w = 200 and progress 0.333 gives 66.6, which rounds to 67 filled pixels. NaN, like
    // negative values, fills nothing.
    const std::int32_t filled = round_half_away(double(w) * fraction);
    // With nothing filled, only the background is drawn and the gradient is skipped.
    if (filled <= 0) return;
    r.fill_gradient_rect(rect(0, 0, filled, h), style.get_color("progress_bar_color1"),
                         style.get_color("progress_bar_color2"));
}

void InstalledCheckbox::paint() {
    renderer& r = painter_of(*this);
    const rect& box = image_rect();
    if (state_image().loaded()) {
        // The state picture is a vertical strip: unchecked in the top row, checked in the row one
        // box-height below.
        r.draw_image_part(point{box.x, box.y}, state_image(), rect(0, checked ? box.height : 0, box.width, box.height),
                          1.0f);
    }
    color text_colour = style.get_color("checkbox_font_color");
    // The caption is drawn fully opaque whatever alpha the skin gives the colour.
    text_colour.a = 1.0f;
    r.set_text_color(text_colour);
    r.set_font(style.get_text("checkbox_font_name"), style.get_float("checkbox_font_size"),
               style.get_int("checkbox_font_weight"), style.get_int("checkbox_font_style"), false);
    r.set_text_alignment(0, 0);
    if (!text().empty()) r.draw_text(text_rect(), text(), {});
}

std::unique_ptr<InstalledCheckbox> CreateInstalledCheckbox() {
    auto box = std::make_unique<InstalledCheckbox>();
    // These remaps are set before the caller creates the box, so its first lookup already reads
    // the installed-check keys.
    box->style.set_remap("checkbox_font_name", "installed_check_font_name");
    // The skin spells this key so; only this pair finds its bold weight.
    box->style.set_remap("checkbox_font_weight", "installed_check_font_wight");
    box->style.set_remap("checkbox_font_color", "installed_check_font_color");
    box->style.set_remap("checkbox_font_size", "installed_check_font_size");
    box->style.set_remap("checkbox_image", "installed_check_image");
    return box;
}

}  // namespace installer
