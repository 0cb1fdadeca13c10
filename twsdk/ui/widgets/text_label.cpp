/*
 * Draws a label either plain, with the font applied by apply_font, or from markup runs, and can
 * fit its size to its text. Layout and link boxes both measure through the owning window's
 * renderer, so nothing is measured while the label has no window. parse_markup fills only text_
 * and runs_; layout and update_links must follow to get the size and the clickable areas. Mouse
 * move and mouse up look links up in links_ only when markup is set.
 */
#include "twsdk/ui/widgets/text_label.h"

#include <algorithm>

#include "twsdk/ui/platform/cursors.h"
#include "twsdk/ui/platform/renderer.h"
#include "twsdk/ui/platform/window.h"

namespace twsdk::ui {

namespace {

// Cursor table indices (platform/cursors.h).
constexpr std::uint32_t arrow_cursor = 0;
constexpr std::uint32_t hand_cursor = 6;

}  // namespace

// A style change lays out again before redrawing, because the font keys decide the measured size.
text_label::text_label() {
    event_registry& events = event_registry::instance();
    events.connect(this, this, event_id::paint, &text_label::on_paint);
    events.connect(this, this, event_id::style_changed, [this](const event_info&) {
        layout();
        redraw(false);
    });
    events.connect(this, this, event_id::mouse_move, &text_label::on_mouse_move);
    events.connect(this, this, event_id::mouse_up, &text_label::on_mouse_up);
}

// The flags are stored even when both are false; layout then does nothing and the size stays.
void text_label::set_text(std::string_view text, bool width, bool height) {
    auto_width = width;
    auto_height = height;
    text_.assign(text.data(), text.size());
    layout();
    redraw(false);
}

// The style's font name and size are passed to the parser as the base for the runs.
void text_label::parse_markup(std::string_view markup_text) {
    parsed_markup parsed =
        twsdk::ui::parse_markup(markup_text, style.get_text("label_font_name"), style.get_float("label_font_size"));
    text_ = std::move(parsed.text);
    runs_ = std::move(parsed.runs);
}

void text_label::apply_font(renderer& r) const {
    r.set_font(style.get_text("label_font_name"), style.get_float("label_font_size"),
               style.get_int("label_font_weight"), style.get_int("label_font_style"),
               style.get_bool("label_text_underlined"));
    r.set_text_alignment(style.get_int("label_text_align"), style.get_int("label_text_valign"));
}

size text_label::layout_box() const {
    return {auto_width ? 0 : bounds().width, auto_height ? 0 : bounds().height};
}

void text_label::layout() {
    // With neither auto flag set, the size stays the caller's.
    if (!auto_width && !auto_height) return;
    window* w = owner_window();
    renderer* r = w ? w->get_renderer() : nullptr;
    if (!r) return;
    apply_font(*r);
    // Empty text measures 0 x 0, so an auto dimension becomes 1 before the minimums apply.
    const size measured = text_.empty() ? size{} : r->measure_text(text_, layout_box(), runs_);
    // Adds one unit beyond the measured size. For example, text measuring 57 x 14 with both flags
    // gives 58 x 15, which is then raised to min_width and min_height.
    std::int32_t width = auto_width ? measured.width + 1 : bounds().width;
    std::int32_t height = auto_height ? measured.height + 1 : bounds().height;
    width = std::max(width, min_width);
    height = std::max(height, min_height);
    set_rect(rect(bounds().x, bounds().y, width, height), true);
}

// Rebuilds the list from scratch; without a renderer it stays empty. Each linked run adds one
// entry, with an empty box when the text or the run is empty, so links_ follows the order of the
// linked runs.
void text_label::update_links() {
    links_.clear();
    window* w = owner_window();
    renderer* r = w ? w->get_renderer() : nullptr;
    if (!r) return;
    apply_font(*r);
    const size box = layout_box();
    for (const text_run& run : runs_) {
        if (run.link.empty()) continue;
        const rect where = !text_.empty() && run.start < run.end
                               ? r->measure_text_range(text_, run.start, run.end, box, runs_)
                               : rect();
        links_.push_back(text_link{where, run.link});
    }
}

void text_label::on_paint() {
    window* w = owner_window();
    renderer* r = w ? w->get_renderer() : nullptr;
    if (!r) return;
    const rect all(0, 0, bounds().width, bounds().height);
    r->set_fill_color(style.get_color("default_back_color"));
    r->fill_rect(all);
    r->set_stroke_style(0);
    r->set_stroke(style.get_color("default_border_color"), 1.0f);
    r->draw_rect(all);
    color text_color = style.get_color("label_font_color");
    // A label disabled itself or through any ancestor draws its text at half alpha.
    if (!is_enabled(true)) text_color.a = 0.5f;
    r->set_text_color(text_color);
    r->set_text_alignment(style.get_int("label_text_align"), style.get_int("label_text_valign"));
    // Markup text is drawn with its runs; apply_font is not called on this path.
    if (markup) {
        if (!text_.empty()) r->draw_text(all, text_, runs_);
        return;
    }
    apply_font(*r);
    if (!text_.empty()) r->draw_text(all, text_, {});
}

void text_label::on_mouse_move() {
    if (!markup) return;
    // Shows the hand over any link box and the arrow elsewhere.
    set_cursor(link_at(links_, get_cursor_position(this)) ? hand_cursor : arrow_cursor);
}

void text_label::on_mouse_up() {
    if (!markup) return;
    if (const text_link* link = link_at(links_, get_cursor_position(this)); link && open_link) {
        // Copied: whatever the link opens may reach back into this label.
        const std::string target = link->target;
        open_link(target);
    }
}

}  // namespace twsdk::ui
