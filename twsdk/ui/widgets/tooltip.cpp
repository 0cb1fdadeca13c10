/*
 * Builds and shows the tooltip window. make creates the hidden pop-up and connects the root
 * widget's paint event to on_paint. show stores the texts and source, measures the title and the
 * body each in its own font, and sizes the native window to fit them plus margins. It then moves
 * the window onto the nearest monitor's work area and shows it without activation. on_paint uses
 * the sizes and gap measured by show, so show must have run for the current texts.
 */
#include "twsdk/ui/widgets/tooltip.h"

#include <algorithm>

#include "twsdk/ui/platform/renderer.h"

namespace twsdk::ui {

namespace {

// Space around the texts, in DIPs: 8 each side, 4 above and below.
constexpr std::int32_t side_margin = 8;
constexpr std::int32_t top_margin = 4;
constexpr std::int32_t title_body_gap = 2;
// A pop-up without a frame that stays above other windows.
constexpr std::uint16_t tooltip_flags = wf_popup | wf_topmost;

void set_title_font(renderer& r, const theme& sheet) {
    r.set_font(sheet.get_text("tooltip_title_font_name"), sheet.get_float("tooltip_title_font_size"),
               sheet.get_int("tooltip_title_font_weight"), sheet.get_int("tooltip_title_font_style"), false);
}

void set_body_font(renderer& r, const theme& sheet) {
    r.set_font(sheet.get_text("tooltip_font_name"), sheet.get_float("tooltip_font_size"),
               sheet.get_int("tooltip_font_weight"), sheet.get_int("tooltip_font_style"), false);
}

// Measured without a width limit: lines break only at line feeds.
size measure(renderer& r, const std::string& text) {
    // A zero box leaves both directions open; empty text gives 0 x 0 without calling the renderer.
    return text.empty() ? size{} : r.measure_text(text, size{}, {});
}

}  // namespace

std::unique_ptr<tooltip> tooltip::make(window* owner) {
    auto tip = std::make_unique<tooltip>();
    tip->owner = owner;
    // show resizes the window before it is ever displayed.
    tip->create("", rect(0, 0, 400, 200), tooltip_flags);
    // Painting arrives through the root widget's paint event, with the tooltip as receiver.
    event_registry::instance().connect(&tip->root(), tip.get(), event_id::paint, &tooltip::on_paint);
    return tip;
}

std::unique_ptr<tooltip_view> make_tooltip(window& owner) {
    return tooltip::make(&owner);
}

// Clamps to the far edge first and then the near edge, so a box larger than the work area ends at
// the work area's left or top. For example, box x 1900 and width 300 in a work area 1920 wide
// gives min(1900, 1620) = 1620. A width of 2000 gives max(0, -80) = 0.
point keep_inside(const rect& box, const rect& work) {
    return {std::max(work.x, std::min(box.x, work.x + work.width - box.width)),
            std::max(work.y, std::min(box.y, work.y + work.height - box.height))};
}

void tooltip::show(point screen_px, const std::string& title, const std::string& text, widget* source) {
    // Before the native window exists, nothing is stored or shown.
    if (!is_created()) return;
    title_ = title;
    text_ = text;
    source_ = source;
    // The gap appears only between two non-empty texts.
    gap_ = !title_.empty() && !text_.empty() ? title_body_gap : 0;

    // Sets both fonts in turn on the same renderer and keeps the resulting sizes for on_paint.
    renderer& r = *get_renderer();
    const theme& look = sheet();
    set_title_font(r, look);
    title_size_ = measure(r, title_);
    set_body_font(r, look);
    text_size_ = measure(r, text_);

    const std::int32_t content_width = std::max(title_size_.width, text_size_.width);
    const std::int32_t content_height = title_size_.height + gap_ + text_size_.height;
    // For example, a title of 120 x 16 and a body of 200 x 30 with gap 2 give a window of 216 x
    // 56.
    native().set_rect(rect(screen_px.x, screen_px.y, content_width + 2 * side_margin, content_height + 2 * top_margin));

    // The hint stays wholly on the monitor nearest to it.
    const HWND hwnd = native().hwnd;
    RECT box{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // Reads the window rect back from the system, so the clamp works in actual screen pixels; if
    // either call fails, the position stays.
    if (GetWindowRect(hwnd, &box) && GetMonitorInfoW(MonitorFromRect(&box, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        const point at = keep_inside(rect(box.left, box.top, box.right - box.left, box.bottom - box.top),
                                     rect(work.left, work.top, work.right - work.left, work.bottom - work.top));
        // Moves the window only when the clamp changed its position; size and z-order stay.
        if (at.x != box.left || at.y != box.top)
            SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    }

    // is_shown reads this flag, not the system's visibility.
    native().shown = true;
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
}

void tooltip::hide() {
    native().shown = false;
    if (native().hwnd) ShowWindow(native().hwnd, SW_HIDE);
    // hidden is raised even when there is no native window.
    event_registry::instance().raise(static_cast<window*>(this), event_id::hidden);
}

bool tooltip::is_shown() const {
    return native().shown;
}

void tooltip::on_paint() {
    renderer& r = *get_renderer();
    const theme& look = sheet();
    const std::int32_t w = root().bounds().width, h = root().bounds().height;
    r.set_fill_color(look.get_color("tooltip_back_color"));
    r.fill_rect(rect(0, 0, w, h));
    r.set_stroke_style(0);
    r.set_stroke(look.get_color("tooltip_border_color"), 1.0f);
    r.draw_rect(rect(0, 0, w, h));
    // The second outline sits one unit inside the first.
    r.set_stroke(look.get_color("tooltip_border_color_1"), 1.0f);
    r.draw_rect(rect(1, 1, w - 2, h - 2));

    // Leading and top: near is vertical code 1.
    r.set_text_color(look.get_color("tooltip_title_font_color"));
    set_title_font(r, look);
    r.set_text_alignment(0, 1);
    // The title box spans the inner width at its measured height; the body starts below the title
    // and the gap.
    if (!title_.empty())
        r.draw_text(rect(side_margin, top_margin, w - 2 * side_margin, title_size_.height), title_, {});
    r.set_text_color(look.get_color("tooltip_font_color"));
    set_body_font(r, look);
    r.set_text_alignment(0, 1);
    if (!text_.empty())
        r.draw_text(rect(side_margin, top_margin + title_size_.height + gap_, w - 2 * side_margin, text_size_.height),
                    text_, {});
}

}  // namespace twsdk::ui
