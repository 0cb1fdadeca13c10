/*
 * Builds a modal message popup from the root widget's style sheet: wrapped text, an optional
 * picture, a hidden "do not show" check box and up to two buttons. build creates the window,
 * copies the root sheet into each child, creates and labels the buttons for the type, connects
 * paint, style, key and click events, and then calls layout. layout sizes the window from the
 * measured text and picture, puts the buttons in a bottom row and centers the window. Every way
 * out goes through end_modal: 1 for the first button, 0 for the second or Escape. For the busy
 * type, a timer keeps redrawing the text with a growing ellipsis.
 */
#include "twsdk/ui/plugin/message_popup.h"

#include <algorithm>

namespace twsdk::ui {

namespace {

// Key codes compared with e.data in on_key_down.
constexpr std::uintptr_t enter_key = 13;
constexpr std::uintptr_t escape_key = 27;
// The timer started in build for the busy type, whose ticks go to grow_ellipsis.
constexpr std::int32_t ellipsis_timer = 1;
constexpr std::uint32_t ellipsis_interval_ms = 500;
constexpr std::int32_t check_box_height = 20;

// A null second label means a single-button type.
struct button_set {
    const char* first;
    const char* second;
};

// The buttons of types 1 to 4 (type 5 takes the owner's labels).
button_set labels_of(std::int32_t type) {
    // The custom type and any other value fall to the default, so build takes the custom labels
    // from first_label and second_label.
    switch (type) {
        case popup_ok: return {"OK", nullptr};
        case popup_ok_cancel: return {"OK", "CANCEL"};
        case popup_yes_no: return {"YES", "NO"};
        case popup_yes_cancel_no: return {"YES (CANCEL)", "NO"};
        default: return {nullptr, nullptr};
    }
}

bool has_prefix(const style_key& key, std::string_view prefix) {
    if (!key.name || key.length == 0) return false;
    // The name is read as length - 1 characters, and a zero length returns false first so this
    // can't wrap. A name shorter than the prefix yields a shorter substring, so it never matches.
    return std::string_view(key.name, std::size_t(key.length - 1)).substr(0, prefix.size()) == prefix;
}

// A picture's size in DIPs; a value without a scale counts as scale 1.
size picture_size(const image& img) {
    // For example, 64 pixels at scale 2 give 32 DIPs; a zero or negative scale counts as 1.
    const float s = img.scale() > 0.0f ? img.scale() : 1.0f;
    return {std::int32_t(float(img.pixel_size().width) / s), std::int32_t(float(img.pixel_size().height) / s)};
}

}  // namespace

// The check box names itself "check_box" and is a tab stop from the start.
message_popup::message_popup(std::int32_t width) : width_(width), image_(std::make_unique<image>()) {}

message_popup::~message_popup() {
    image_.reset();
}

void message_popup::copy_sheet_into(widget& w) {
    w.style.values = root().style.values;
    w.style.remaps = root().style.remaps;
    w.redraw(false);
}

rect message_popup::picture_rect() {
    // An empty rect when there is no picture; otherwise the picture sits at the top-left window
    // margin.
    if (!image_->loaded()) return {};
    const int_pair margins = root().style.get_pair("message_popup_window_margins");
    const size s = picture_size(*image_);
    return rect(margins.first, margins.second, s.width, s.height);
}

void message_popup::build(window* owner_window, std::string_view title, std::string_view text, std::int32_t type,
                          std::uint16_t flags) {
    // With no owner given, the existing owner is kept.
    if (owner_window) owner = owner_window;
    // The height of 200 is only a start, since layout sets the real size.
    create(title, rect(0, 0, width_, 200), flags);
    shown_text_.assign(text.data(), text.size());
    // base_text_ stays unchanged, so the ellipsis can restart from it and layout can measure it
    // without the dots.
    base_text_ = shown_text_;
    popup_type_ = type;

    auto& events = event_registry::instance();
    widget& base = root();
    events.connect(&base, this, event_id::paint, &message_popup::paint);
    events.connect(&base, this, event_id::style_changed, &message_popup::on_style_changed);
    // Only the busy type listens for the timer.
    if (type == popup_busy) events.connect(&base, this, event_id::timer, &message_popup::grow_ellipsis);

    const int_pair margins = base.style.get_pair("message_popup_window_margins");
    const std::int32_t mx = margins.first, my = margins.second;
    const std::int32_t gap = base.style.get_int("message_popup_component_margins");
    for (widget* w : {static_cast<widget*>(&dont_show_box), static_cast<widget*>(&first_button),
                      static_cast<widget*>(&second_button)})
        copy_sheet_into(*w);

    const std::int32_t w = base.bounds().width;
    // Created at y 0 and then anchored to the bottom below. While it stays hidden, layout gives it
    // no height.
    widget::create_child(base, dont_show_box, rect(mx, 0, w - 2 * mx, check_box_height));
    dont_show_box.set_text("Do not show this again");
    // The check state is written through to dont_show.
    dont_show_box.bound_flag = &dont_show;
    dont_show_box.set_enabled(true);
    dont_show_box.checked = false;
    dont_show = false;
    dont_show_box.auto_size(2);
    dont_show_box.set_visible(false);

    // A starting value only; layout replaces it with the measured text rect.
    text_rect_ = rect(mx, my, w - 2 * mx, check_box_height);

    // Only types from popup_ok to popup_custom get buttons.
    if (type >= popup_ok && type <= popup_custom) {
        const button_set labels = labels_of(type);
        const bool two = type != popup_ok;
        const std::string first = type == popup_custom ? first_label : labels.first;
        // These rects are temporary, because layout moves both buttons into the bottom row.
        widget::create_child(base, first_button, two ? rect(170, 150, 100, 30) : rect(280, 150, 100, 30));
        first_button.text = first;
        first_button.auto_size();
        first_button.redraw(false);
        if (two) {
            widget::create_child(base, second_button, rect(280, 150, 100, 30));
            second_button.text = type == popup_custom ? second_label : labels.second;
            second_button.auto_size();
            second_button.redraw(false);
        }
        events.connect(&first_button, this, event_id::clicked, &message_popup::close);
        copy_sheet_into(first_button);
        // With the first button focused, enter_result returns 1 when Enter is pressed.
        set_focus(&first_button, 0);
        if (two) {
            events.connect(&second_button, this, event_id::clicked, &message_popup::close);
            copy_sheet_into(second_button);
        }
    }

    const std::int32_t buttons_height = type == popup_busy ? 0 : first_button.bounds().height;
    // Keeps the check box above the button row: the buttons' height plus the margin and the gap,
    // counted from the bottom.
    dont_show_box.anchor_bottom = anchor{true, buttons_height + my + gap};
    dont_show_box.apply_anchors(base.bounds().width, base.bounds().height);

    layout();
    // Key presses are taken from the popup itself, not from a child.
    events.connect(this, this, event_id::key_down, &message_popup::on_key_down);
    if (type == popup_busy) base.start_timer(ellipsis_timer, ellipsis_interval_ms);
}

void message_popup::layout() {
    widget& base = root();
    const theme& sheet = base.style;
    const int_pair margins = sheet.get_pair("message_popup_window_margins");
    const std::int32_t mx = margins.first, my = margins.second;
    const std::int32_t gap = sheet.get_int("message_popup_component_margins");
    // The check box adds height only while it is visible.
    const size box = dont_show_box.is_visible(true)
                         ? size{dont_show_box.bounds().width, dont_show_box.bounds().height}
                         : size{0, 0};

    const image_value picture = sheet.get_image("message_popup_image");
    // The picture is loaded only while no image is loaded yet and the sheet gives a non-empty
    // value.
    if (picture.size != 0 && !image_->loaded()) image_->load(picture);
    std::int32_t iw = 0, ih = 0;
    if (image_->loaded()) {
        const size s = picture_size(*image_);
        iw = s.width + mx;
        ih = s.height;
    }

    renderer& r = *get_renderer();
    r.set_font(sheet.get_text("message_popup_font_name"), sheet.get_float("message_popup_font_size"),
               sheet.get_int("message_popup_font_weight"), sheet.get_int("message_popup_font_style"), false);
    r.set_text_alignment(sheet.get_int("message_popup_text_align"), 1);
    size text;
    // Wraps the text in width_ minus the picture and both margins, at least 1, up to 1000 high.
    // Empty text measures as 0 by 0.
    if (!base_text_.empty()) text = r.measure_text(base_text_, size{std::max(width_ - iw - 2 * mx, 1), 1000}, {});

    // The window is never narrower than width_. For example, with width_ 400, text width 300, no
    // picture and mx 20, W = max(340, 400) = 400.
    const std::int32_t W = std::max(text.width + iw + 2 * mx, width_);
    // The taller of the picture and the text, plus the check box, plus a gap and a margin above
    // and below, plus one button row.
    const std::int32_t H = std::max(ih, text.height) + box.height + 2 * (gap + my) + button_height;
    const rect now = native().get_client_rect();
    native().set_rect(rect(now.x, now.y, W, H));
    text_rect_ = rect(mx + iw, my, W - iw - 2 * mx, text.height);

    const std::int32_t y = H - my - button_height;
    // Positions use the first button's width, while place sizes each button by its own minimum.
    const std::int32_t bw = std::max(button_width, first_button.min_width);
    const std::int32_t align = sheet.get_int("message_popup_button_align");
    auto place = [&](generic_button& b, std::int32_t x) {
        b.set_rect(rect(x, y, std::max(button_width, b.min_width), std::max(button_height, b.min_height)), true);
    };
    // Align 0 is left, 1 is centered and 2 is right. Any other value leaves the buttons where
    // build put them.
    if (popup_type_ == popup_ok) {
        if (align == 0) place(first_button, mx);
        if (align == 1) place(first_button, (W - bw) / 2);
        if (align == 2) place(first_button, W - bw - mx);
    } else if (popup_type_ >= popup_ok_cancel && popup_type_ <= popup_custom) {
        std::int32_t x = -1;
        if (align == 0) x = mx;
        // For example, with W 400, bw 100 and gap 10, x = (400 - 210) / 2 = 95, and the second
        // button goes at 205.
        if (align == 1) x = (W - 2 * bw - gap) / 2;
        if (align == 2) x = W - 2 * bw - mx - gap;
        if (align >= 0 && align <= 2) {
            place(first_button, x);
            // For right alignment, the second button goes flush against the right margin and the
            // first goes a gap to its left.
            place(second_button, align == 2 ? W - bw - mx : x + bw + gap);
        }
    }
    // Centering comes after the resize, so it uses the final size.
    native().center();
}

void message_popup::paint() {
    widget& base = root();
    const theme& sheet = base.style;
    renderer& r = *get_renderer();
    r.set_fill_color(sheet.get_color("message_popup_back_color"));
    r.fill_rect(rect(0, 0, base.bounds().width, base.bounds().height));
    if (image_->loaded()) r.draw_image_in_rect(picture_rect(), *image_, 1.0f);
    r.set_text_color(sheet.get_color("message_popup_font_color"));
    r.set_font(sheet.get_text("message_popup_font_name"), sheet.get_float("message_popup_font_size"),
               sheet.get_int("message_popup_font_weight"), sheet.get_int("message_popup_font_style"), false);
    r.set_text_alignment(sheet.get_int("message_popup_text_align"), 1);
    if (!shown_text_.empty()) r.draw_text(text_rect_, shown_text_, {});
}

// One, two, three dots, then one again.
void message_popup::grow_ellipsis() {
    // After three dots the text restarts. For example, from "Wait", the ticks give "Wait.",
    // "Wait..", "Wait...", and then, since 7 > 4 + 2, "Wait" again plus a dot.
    if (shown_text_.size() > base_text_.size() + 2) shown_text_ = base_text_;
    shown_text_ += '.';
    root().redraw(false);
}

void message_popup::close(const event_info& e) {
    // A sender that is neither button is ignored.
    if (e.sender == static_cast<void*>(&first_button)) end_modal(1);
    if (e.sender == static_cast<void*>(&second_button)) end_modal(0);
}

// Enter gives the result of the button that has the focus (the button has
// just clicked itself with it); with the focus elsewhere, the type's own.
std::int32_t message_popup::enter_result() const {
    if (focus() == &first_button) return 1;
    if (focus() == &second_button) return 0;
    // With the focus on neither button, the OK type gives 0 and every other type gives 1.
    return popup_type_ == popup_ok ? 0 : 1;
}

void message_popup::on_key_down(const event_info& e) {
    if (e.data == enter_key) end_modal(enter_result());
    if (e.data == escape_key) end_modal(0);
}

void message_popup::on_style_changed(const event_info& e) {
    // e.data carries a pointer to the changed key; a null pointer is ignored.
    const auto* key = reinterpret_cast<const style_key*>(e.data);
    if (!key) return;
    // A new picture drops the device bitmaps and lays out again. Keys starting with checkbox_ or
    // button_ only recopy the sheet into those children, and any other key lays out again.
    if (*key == style_key("message_popup_image")) {
        if (image_->loaded()) image_->drop_device_bitmaps();
        layout();
    } else if (has_prefix(*key, "checkbox_")) {
        copy_sheet_into(dont_show_box);
    } else if (has_prefix(*key, "button_")) {
        copy_sheet_into(first_button);
        copy_sheet_into(second_button);
    } else {
        layout();
    }
}

}  // namespace twsdk::ui
