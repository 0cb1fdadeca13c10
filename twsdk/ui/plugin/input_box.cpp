/*
 * A single-line text field. input_box draws the field's back and border and holds a margin frame,
 * and inside that frame an input_inside_panel does the editing. The panel keeps the text in
 * editor_ and draws the visible text, the selection, the caret and any input-method composition.
 * It scrolls by moving its own rectangle inside the frame, so its x goes negative as the text
 * scrolls left. Key, character, mouse, menu and composition events become editor_ edits, which are
 * followed by update_caret, then update_scroll, then events raised on the box; the box's clicked
 * and value_changed handlers copy the text into bound_text. Each widget connects its remaining
 * handlers only in its created handler, and the box makes its frame and panel there too.
 */
#include "twsdk/ui/plugin/input_box.h"

#include <algorithm>
#include <cmath>

#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/platform/clipboard.h"
#include "twsdk/ui/platform/ime_context.h"
#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/widgets/widget_support.h"

namespace twsdk::ui {

namespace {

// The unit that refresh_mask repeats once per UTF-16 unit of the text to build the password mask.
constexpr wchar_t mask_unit = 0x25CF;
// The timer id used with start_timer and kill_timer; each tick of it toggles caret_on_ in
// on_timer.
constexpr std::int32_t blink_timer = 1;
constexpr std::int32_t cursor_arrow = 0, cursor_ibeam = 5;
// Primary language ids from the input method; on_composition maps the first to ime_style_ 1
// (underline) and the second to 2 (filled block), and any other language to 0.
constexpr std::uint16_t lang_japanese = 0x11, lang_korean = 0x12;

// Menu indices; the command id is index + 1.
enum menu_item : std::int32_t { item_cut = 1, item_copy = 2, item_paste = 3, item_delete = 4, item_select_all = 5 };

// The process-wide registry that every connect and raise in this file goes through.
event_registry& events() {
    return event_registry::instance();
}

// Counts the generic and the left and right Control codes, so a press reported under any one of
// them counts as Control.
bool ctrl_down() {
    const bool ctrl = key_is_down(VK_CONTROL) || key_is_down(VK_LCONTROL) || key_is_down(VK_RCONTROL);
    // Right Alt is AltGr on many layouts: its combinations type characters.
    return ctrl && !key_is_down(VK_RMENU);
}

bool shift_down() {
    return key_is_down(VK_SHIFT) || key_is_down(VK_LSHIFT) || key_is_down(VK_RSHIFT);
}

// The high half of a UTF-16 pair; on_char holds it in pending_high_ until the low half arrives.
bool is_high_surrogate(wchar_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(wchar_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

// show_menu calls through this replaceable pointer and reads its result as a command id, which is
// the menu_item index plus one.
std::uint32_t (*input_inside_panel::track_menu)(input_inside_panel&, popup_menu&) =
    input_inside_panel::track_at_pointer;

// ---- the panel ----------------------------------------------------------

input_inside_panel::input_inside_panel(input_box& box) : box_(box) {
    // Only the created handler is connected here; every other handler is connected in on_created,
    // after the widget exists.
    events().connect(this, this, event_id::created, &input_inside_panel::on_created);
    const struct {
        std::int32_t index;
        const char* text;
    } items[] = {{item_cut, "Cut"}, {item_copy, "Copy"}, {item_paste, "Paste"}, {item_delete, "Delete"}};
    for (const auto& item : items) {
        // The menu_item value is the item's index. Each item is enabled here, and show_menu sets
        // each one's state again every time the menu opens.
        context_menu_.add_item(item.index, -1, item.text);
        context_menu_.update_item(item.index, true);
    }
    // The separator uses index 6, which no menu_item has, and sits between Delete and Select All.
    context_menu_.add_separator(6, -1);
    context_menu_.add_item(item_select_all, -1, "Select All");
    context_menu_.update_item(item_select_all, true);
}

input_inside_panel::~input_inside_panel() {
    // A timer left behind would tick for whatever widget is made here next.
    if (owner_window()) owner_window()->native().kill_timer(this, blink_timer);
}

void input_inside_panel::on_created() {
    // base_rect_ is the visible area that scrolling measures against. After this, only
    // on_parent_resized changes it.
    base_rect_ = bounds();
    // Room kept after the text's end in update_scroll: a height of 20 gives 40 units past the last
    // character.
    extra_width_ = 2 * bounds().height;
    events().connect(this, this, event_id::paint, &input_inside_panel::paint);
    events().connect(this, this, event_id::timer, &input_inside_panel::on_timer);
    events().connect(this, this, event_id::parent_resized, &input_inside_panel::on_parent_resized);
    events().connect(this, this, event_id::char_input, &input_inside_panel::on_char);
    events().connect(this, this, event_id::key_down, &input_inside_panel::on_key);
    events().connect(this, this, event_id::mouse_enter, [](const event_info&) { set_cursor(cursor_ibeam); });
    events().connect(this, this, event_id::mouse_leave, [](const event_info&) { set_cursor(cursor_arrow); });
    events().connect(this, this, event_id::mouse_down, &input_inside_panel::on_mouse_down);
    events().connect(this, this, event_id::mouse_up, &input_inside_panel::on_mouse_up);
    // A double click selects all only while the panel has focus.
    events().connect(this, this, event_id::double_click, [this](const event_info&) {
        if (focused_) select_all();
    });
    events().connect(this, this, event_id::mouse_move, &input_inside_panel::on_mouse_move);
    events().connect(this, this, event_id::focus_lost, &input_inside_panel::on_focus_lost);
    events().connect(this, this, event_id::focus_gained, &input_inside_panel::on_focus_gained);
    events().connect(this, this, event_id::ime_composition, &input_inside_panel::on_composition);
}

void input_inside_panel::raise_on_box(event_id id) {
    // Raised on the box rather than the panel, so the box's own handlers (bound_text copying) and
    // anyone listening on the box see it.
    events().raise(&box_, id, 2, 0, 0, 0);
}

void input_inside_panel::set_password(bool on) {
    // The mask is refreshed even before creation; the caret and scroll need measured widths, so
    // they wait until the panel is created.
    password_ = on;
    refresh_mask();
    if (!is_created()) return;
    update_caret();
    update_scroll();
}

void input_inside_panel::refresh_mask() {
    // One mask unit per UTF-16 unit, so a surrogate pair gives two mask units and the mask is
    // always as long as the text.
    masked_text_.assign(editor_.text().size(), mask_unit);
}

void input_inside_panel::set_font() {
    const theme& s = box_.style;
    // The font comes from the box's style and is set again before every measurement, whatever the
    // renderer last drew with.
    painter_of(*this).set_font(s.get_text("input_font_name"), s.get_float("input_font_size"),
                               s.get_int("input_font_weight"), s.get_int("input_font_style"), false);
}

size input_inside_panel::measure(std::string_view utf8) {
    set_font();
    return painter_of(*this).measure_text(utf8, size{0, 0}, {});
}

std::vector<float> input_inside_panel::caret_positions(std::string_view utf8,
                                                       std::vector<std::uint32_t>* cluster_units) {
    set_font();
    return painter_of(*this).get_cluster_widths(utf8, cluster_units);
}

// Measuring a long line in one layout is slow: the widths are kept by
// cluster and only what an edit changed is measured again.
void input_inside_panel::sync_widths() {
    widths_.update(display(), [this](std::wstring_view piece, std::vector<float>& widths,
                                     std::vector<std::uint32_t>& units) {
        // A layout of a very long text costs more than its pieces: a long
        // paste is measured in chunks, cut where no pair or mark is split.
        constexpr std::size_t chunk = 4096;
        widths.clear();
        units.clear();
        // Each pass measures up to 4096 units starting at at. The loop ends when at reaches the
        // end of the piece.
        for (std::size_t at = 0; at < piece.size();) {
            std::size_t end = std::min(piece.size(), at + chunk);
            // Moves the cut back while the unit at the cut is a low surrogate or a combining mark
            // (U+0300 to U+036F), at most 16 steps. For example, with 5000 units and a low
            // surrogate at 4096, the cut moves to 4095 and the whole pair goes to the next chunk.
            // A run of more than 16 marks is cut anyway.
            for (std::size_t back = 0; end < piece.size() && back < 16; ++back) {
                const wchar_t u = piece[end];
                if (!(u >= 0xDC00 && u <= 0xDFFF) && !(u >= 0x300 && u <= 0x36F)) break;
                --end;
            }
            std::vector<std::uint32_t> chunk_units;
            std::vector<float> chunk_widths = caret_positions(to_utf8(piece.substr(at, end - at)), &chunk_units);
            // The first width entry of every chunk is dropped, while all of its units are kept,
            // before both are appended to the totals handed back to widths_.
            widths.insert(widths.end(), chunk_widths.begin() + (chunk_widths.empty() ? 0 : 1), chunk_widths.end());
            units.insert(units.end(), chunk_units.begin(), chunk_units.end());
            at = end;
        }
    });
}

std::int32_t input_inside_panel::width_before(std::int32_t units) {
    // Zero or negative counts return 0 without measuring anything.
    if (units <= 0) return 0;
    sync_widths();
    // As a measured text's width: the fraction counts as a whole unit.
    return std::int32_t(widths_.width_before(units) + 1.0);
}

// ---- editing --------------------------------------------------------------

void input_inside_panel::insert_text(std::wstring text, bool composing, bool notify) {
    const insert_outcome outcome = editor_.insert(std::move(text), composing);
    // A refused insert changes nothing and raises nothing. A cut insert beeps but is then handled
    // like a full one.
    if (outcome == insert_outcome::refused) return;
    if (outcome == insert_outcome::cut) beep();
    refresh_mask();
    if (composing) {
        const std::wstring_view shown(display());
        // The composed span is measured alone. comp_rect_ starts at the width before the
        // composition and is centred vertically: a height of 24 and a text height of 16 give y 4.
        const size composed =
            measure(to_utf8(shown.substr(std::size_t(editor_.comp_start()), std::size_t(editor_.comp_length()))));
        comp_rect_ = rect(width_before(editor_.comp_start()),
                          std::int32_t((bounds().height - composed.height) * 0.5), composed.width, composed.height);
    }
    update_caret();
    update_scroll();
    // Composition updates in progress pass notify as false, so value_changed comes only from typed
    // or pasted text and from the final composition step.
    if (notify) raise_on_box(event_id::value_changed);
}

void input_inside_panel::delete_range(std::int32_t index, std::int32_t count) {
    // Unlike insert_text, every delete raises value_changed.
    editor_.delete_range(index, count);
    refresh_mask();
    update_caret();
    update_scroll();
    raise_on_box(event_id::value_changed);
}

void input_inside_panel::delete_selection() {
    // With nothing selected, nothing is deleted and no event is raised.
    if (editor_.selection() == 0) return;
    delete_range(editor_.selection_start(), editor_.selection_length());
    redraw(false);
}

void input_inside_panel::select_all() {
    // An empty text keeps its current caret and selection.
    if (editor_.text().empty()) return;
    editor_.select_all();
    update_caret();
}

void input_inside_panel::set_caret(std::int32_t caret, std::int32_t selection) {
    editor_.set_caret(caret, selection);
    update_caret();
}

std::string input_inside_panel::selected_text() const {
    return to_utf8(editor_.selected_text());
}

std::string input_inside_panel::display_substring(std::int32_t start, std::int32_t count) const {
    const std::wstring_view shown(display());
    // A start past the end gives an empty string, and a negative count means "to the end": start 2
    // and count -1 on "abcde" give "cde".
    if (start < 0 || std::size_t(start) > shown.size()) return {};
    const std::size_t n = count < 0 ? std::wstring_view::npos : std::size_t(count);
    return to_utf8(shown.substr(std::size_t(start), n));
}

void input_inside_panel::copy_to_clipboard() {
    // Always the text itself: the mask is never copied (and a password
    // input refuses to copy at all).
    copy_text_to_clipboard(editor_.selected_text());
}

void input_inside_panel::paste_from_clipboard() {
    if (locked) return;
    std::wstring pasted = read_clipboard_text();
    // The selection is deleted first, so the paste replaces it. A replacing paste therefore raises
    // value_changed twice, once for the delete and once for the insert.
    delete_selection();
    insert_text(std::move(pasted), false, true);
    update_caret();
}

void input_inside_panel::undo_or_redo(bool redo) {
    // Returns without any change when there is nothing to undo or redo. Neither path raises an
    // event on the box.
    if (!(redo ? editor_.redo() : editor_.undo())) return;
    refresh_mask();
    update_caret();
    update_scroll();
}

// ---- caret and scrolling ----------------------------------------------------

void input_inside_panel::update_caret() {
    // The caret's offset from the text start. pos is that offset in the frame's coordinates.
    caret_x_ = width_before(editor_.caret());
    const rect& r = bounds();
    const std::int32_t pos = r.x + caret_x_;
    std::int32_t x = r.x;
    // The panel is moved only as far as is needed to bring the caret back inside base_rect_. With
    // a base width of 100, x 0 and caret_x_ 130, pos is 130, so x becomes -30.
    if (pos < 0)
        x = -caret_x_;
    else if (pos > base_rect_.width)
        x = base_rect_.width - caret_x_;
    if (x != r.x)
        set_rect(rect(x, r.y, std::max(r.width, min_width), std::max(r.height, min_height)), true);
    redraw(false);
}

void input_inside_panel::update_scroll() {
    // Every edit path calls this after update_caret. When the text is wider than the frame, the x
    // set here replaces update_caret's, so the text's end is shown wherever the caret is.
    const std::int32_t tw = width_before(std::int32_t(display().size()));
    const std::int32_t need = tw + extra_width_, bw = base_rect_.width;
    const rect& r = bounds();
    std::int32_t width = r.width;
    // The panel grows to text plus slack when that exceeds its width, and shrinks back to the base
    // width when the need falls below it. Between the two, the width is kept.
    if (need > r.width)
        width = need;
    else if (need < bw)
        width = bw;
    std::int32_t x = r.x;
    // With a base width of 100 and a text width of 150, x becomes -50. A shorter text that was
    // scrolled left returns to base_rect_.x.
    if (tw > bw)
        x = bw - tw;  // the end of the text meets the right edge
    else if (tw < bw && r.x < base_rect_.x)
        x = base_rect_.x;
    if (x != r.x || width != r.width)
        set_rect(rect(x, r.y, std::max(width, min_width), std::max(r.height, min_height)), true);
    // Makes the caret visible straight after an edit, whatever the blink phase.
    caret_on_ = true;
    redraw(false);
}

void input_inside_panel::on_parent_resized(const event_info& e) {
    // data points to the parent's previous width and height. A missing pointer, 0 by 0 (the first
    // sizing), or no parent is ignored.
    const auto* old = reinterpret_cast<const std::int32_t*>(e.data);
    if (!old || (old[0] == 0 && old[1] == 0) || !parent()) return;
    // The base area and the panel grow by the same amount as the parent: a parent going from 100
    // to 150 wide adds 50 to both.
    const std::int32_t dw = parent()->bounds().width - old[0], dh = parent()->bounds().height - old[1];
    base_rect_.width += dw;
    base_rect_.height += dh;
    const rect& r = bounds();
    set_rect(rect(r.x, r.y, std::max(r.width + dw, min_width), std::max(r.height + dh, min_height)), true);
    update_scroll();
}

// ---- painting -------------------------------------------------------------

void input_inside_panel::paint() {
    renderer& r = painter_of(*this);
    const theme& s = box_.style;
    const std::int32_t w = bounds().width, h = bounds().height;
    const std::wstring& shown = display();
    const bool selected = selection_shown_ && editor_.selection() != 0;
    color back = s.get_color("default_back_color");
    // Used for the caret and the composition underline: a back colour of 0.1, 0.1, 0.1 gives 0.9,
    // 0.9, 0.9.
    const color inverse(1.0f - back.r, 1.0f - back.g, 1.0f - back.b, 1.0f);

    if (selected) {
        const std::int32_t anchor_x = width_before(editor_.anchor());
        r.set_fill_color(s.get_color("input_selection_color"));
        // Spans from the anchor to the caret in either order, widened by 1 on each side.
        r.fill_rect(rect(std::min(anchor_x, caret_x_) + text_x_ - 1, 0, std::abs(anchor_x - caret_x_) + 2, h));
    }
    // The Korean-style block takes the caret's place while a composition is in progress.
    const bool block = editor_.composing() && ime_style_ == 2;
    if (caret_on_ && editor_.selection() == 0 && focused_ && !block) {
        r.set_stroke(inverse, 1.0f);
        r.set_stroke_style(0);
        r.draw_line(point{caret_x_ + text_x_, 0}, point{caret_x_ + text_x_, h});
    }
    if (editor_.composing()) {
        const rect& c = comp_rect_;
        if (ime_style_ == 1) {
            r.set_stroke(inverse, 1.0f);
            r.set_stroke_style(0);
            r.draw_line(point{text_x_ + c.x, c.y + c.height}, point{text_x_ + c.x + c.width, c.y + c.height});
        } else if (ime_style_ == 2) {
            r.set_fill_color(s.get_color(caret_on_ ? style_key("input_ime_cursor_color")
                                                   : style_key("input_ime_block_color")));
            r.fill_rect(rect(text_x_ + c.x, c.y, c.width, c.height));
        }
    }

    set_font();
    r.set_text_alignment(0, 0);
    if (shown.empty()) {
        // The placeholder is hidden while focused unless placeholder_when_focused is set. It is
        // laid out 1000 wide and clipped to the panel.
        if (placeholder_when_focused || !focused_) {
            r.set_text_color(s.get_color("input_font_default_text_color"));
            r.draw_text_clipped(rect(text_x_, 0, 1000, h), rect(0, 0, w, h), to_utf8(placeholder));
        }
        return;
    }
    // Only the clusters inside the frame are laid out and drawn: a long
    // text is mostly scrolled out of sight.
    sync_widths();
    // The visible width is the parent frame's width, or the panel's own when it has no parent.
    const std::int32_t visible = parent() ? parent()->bounds().width : w;
    // How far the text start lies left of the frame's edge: a panel x of -50 and a text_x_ of 2
    // give 48.
    const double left = double(-bounds().x - text_x_);
    const std::int32_t first = widths_.cluster_start_at(left);
    const std::int32_t last = widths_.cluster_start_after(widths_.cluster_start_at(left + visible) + 1);
    // The drawn slice starts at its first cluster's own position, so it lines up with the caret
    // and selection drawn above.
    const std::int32_t x0 = text_x_ + round_half_away(widths_.width_before(first));
    const rect box(x0, 0, std::max(w - x0, 1), h);
    const std::string utf8 = to_utf8(std::wstring_view(shown).substr(std::size_t(first), std::size_t(last - first)));
    // A disabled field draws the visible slice in the default text colour, with no selection run.
    if (!is_enabled(true)) {
        r.set_text_color(s.get_color("input_font_default_text_color"));
        r.draw_text(box, utf8, {});
        return;
    }
    r.set_text_color(s.get_color("input_font_color"));
    std::vector<text_run> runs;
    if (selected) {
        // The renderer applies run bounds as UTF-16 positions of the text.
        text_run run;
        run.weight = s.get_int("input_font_weight");
        run.style = s.get_int("input_font_style");
        run.font_name = std::string(s.get_text("input_font_name"));
        run.font_size = s.get_float("input_font_size");
        // The selection is clamped to the slice and rebased to its start: a selection of 10 to 20
        // with first 15 and last 30 gives a run of 0 to 5.
        const std::int32_t start = std::clamp(editor_.selection_start(), first, last);
        const std::int32_t end = std::clamp(editor_.selection_start() + editor_.selection_length(), first, last);
        run.start = std::uint32_t(start - first);
        run.end = std::uint32_t(end - first);
        run.text_color = s.get_color("input_font_color_selected");
        runs.push_back(run);
    }
    r.draw_text(box, utf8, runs);
}

// ---- keys and characters ----------------------------------------------------

void input_inside_panel::on_key(const event_info& e) {
    const bool ctrl = ctrl_down(), shift = shift_down();
    switch (e.data) {
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_RIGHT: {
            // Home and End move the caret without resetting the blink; Left and Right make the
            // caret visible at once. Shift extends the selection.
            const caret_move move = e.data == VK_END    ? caret_move::end
                                    : e.data == VK_HOME ? caret_move::home
                                    : e.data == VK_LEFT ? caret_move::left
                                                        : caret_move::right;
            if (move == caret_move::left || move == caret_move::right) caret_on_ = true;
            editor_.move_caret(move, shift);
            update_caret();
            return;
        }
        case VK_DELETE:
            if (locked) return;
            if (editor_.selection() != 0) {
                delete_selection();
            } else if (editor_.caret() < editor_.length()) {
                // With no selection, deletes forward from the caret to the next caret stop. At the
                // end of the text, nothing happens.
                delete_range(editor_.caret(), next_caret_stop(editor_.text(), editor_.caret()) - editor_.caret());
            }
            return;
        case 'A':
            if (ctrl) select_all();
            return;
        case 'C':
            // In a password field, copy and cut do nothing; Z with Shift redoes.
            if (ctrl && !password_) copy_to_clipboard();
            return;
        case 'V':
            if (ctrl) paste_from_clipboard();
            return;
        case 'X':
            if (ctrl && !password_ && !locked) {
                copy_to_clipboard();
                delete_selection();
            }
            return;
        case 'Z':
            if (ctrl && !locked) undo_or_redo(shift);
            return;
        default:
            // Escape leaves the text alone: the character that follows
            // cancels, and the owner's bound value must survive the cancel.
            return;
    }
}

void input_inside_panel::on_char(const event_info& e) {
    // A locked field ignores every character, including Enter and Escape.
    if (locked) return;
    const auto unit = wchar_t(e.data);
    switch (unit) {
        case 13:
            // Enter (13) raises clicked, which also copies the text to bound_text.
            raise_on_box(event_id::clicked);
            return;
        case 27:
            // Escape (27) moves focus to the root before the box hears cancelled; losing focus may
            // raise clicked first when commit_on_blur is set.
            if (window* w = owner_window()) w->set_focus(&w->root(), 0);
            raise_on_box(event_id::cancelled);
            return;
        default:
            break;
    }
    // Characters typed with Control held are not inserted; on_key handles those combinations.
    if (ctrl_down()) return;
    // Backspace deletes back to the previous caret stop, or the selection if there is one. Either
    // way it still reports char_input.
    if (unit == 8) {
        if (editor_.selection() != 0)
            delete_selection();
        else if (editor_.caret() > 0)
            delete_range(previous_caret_stop(editor_.text(), editor_.caret()),
                         editor_.caret() - previous_caret_stop(editor_.text(), editor_.caret()));
        raise_on_box(event_id::char_input);
        return;
    }
    // Tab inserts nothing; it only reports char_input on the box.
    if (unit == 9) {
        raise_on_box(event_id::char_input);
        return;
    }
    // A character beyond the first plane arrives as two units: the first is
    // held until its partner comes, so a pair is never inserted in halves.
    if (is_high_surrogate(unit)) {
        pending_high_ = unit;
        return;
    }
    std::wstring units(1, unit);
    // A low half with no held high half is inserted alone. Any unit clears the held half, so a
    // high half followed by anything other than a low half is dropped.
    if (is_low_surrogate(unit) && pending_high_) units.insert(units.begin(), pending_high_);
    pending_high_ = 0;
    delete_selection();
    insert_text(std::move(units), false, true);
    raise_on_box(event_id::char_input);
}

// ---- mouse ------------------------------------------------------------------

std::int32_t input_inside_panel::index_at_pointer() {
    const point p = get_cursor_position(this);
    // Uses the caret stops captured at mouse down. A pointer left of the text start counts as
    // position 0.
    return caret_index_at(std::max(p.x - text_x_, 0), caret_stops_, stop_units_, editor_.length());
}

void input_inside_panel::on_mouse_down(const event_info& e) {
    if (!focused_) return;
    // Only a focused panel reacts. Button 2 opens the menu, and only button 0 starts a drag
    // selection.
    if (e.data == 2) {
        show_menu();
        return;
    }
    if (e.data != 0) return;
    dragging_ = true;
    caret_on_ = true;
    // The selection is collapsed first, so a click without a drag leaves none.
    editor_.set_caret(editor_.caret(), 0);
    capture_pointer(*this);
    sync_widths();
    // Snapshots the caret stops once, so moves during the drag reuse them without measuring again.
    widths_.stops(caret_stops_, stop_units_);
    const std::int32_t index = index_at_pointer();
    if (index == editor_.caret()) {
        redraw(false);
    } else {
        // A composition in progress is completed before the caret moves elsewhere.
        ime_context* ime = owner_window() ? owner_window()->ime() : nullptr;
        if (ime && ime->composing) ime->complete();
        editor_.set_caret(index, 0);
        update_caret();
    }
    // drag_anchor_ is the caret after the click. Moving to index 9 from an anchor of 5 sets the
    // caret to 9 with a selection of -4.
    drag_anchor_ = editor_.caret();
}

void input_inside_panel::on_mouse_move() {
    if (!dragging_) return;
    caret_on_ = true;
    const std::int32_t index = index_at_pointer();
    if (index == editor_.caret()) return;
    // The selection spans from the fixed anchor to the pointer's index, so the anchor stays put
    // while the caret follows the pointer.
    editor_.set_caret(index, drag_anchor_ - index);
    update_caret();
}

void input_inside_panel::on_mouse_up(const event_info& e) {
    // Only button 0 ends a drag, and only while one is in progress; releasing another button keeps
    // the pointer captured.
    if (e.data != 0 || !dragging_) return;
    release_pointer();
    dragging_ = false;
}

void input_inside_panel::show_menu() {
    // Greying follows the same rules as the keys: no cut or copy in a password field, and no cut,
    // delete or paste while locked.
    const bool selection = editor_.selection() != 0;
    context_menu_.update_item(item_cut, selection && !password_ && !locked);
    context_menu_.update_item(item_copy, selection && !password_);
    context_menu_.update_item(item_delete, selection && !locked);
    context_menu_.update_item(item_paste, !locked);
    context_menu_.update_item(item_select_all, true);
    // The arrow shows while the menu is tracked, and the I-beam returns afterwards.
    set_cursor(cursor_arrow);
    const std::uint32_t chosen = track_menu(*this, context_menu_);
    set_cursor(cursor_ibeam);
    // The same rules as the menu's greying, for a choice made another way.
    switch (std::int32_t(chosen) - 1) {
        // chosen minus 1 gives the item: a command of 4 selects paste. A result of 0 gives -1 and
        // falls to default.
        case item_cut:
            if (selection && !password_ && !locked) {
                copy_to_clipboard();
                delete_selection();
            }
            break;
        case item_copy:
            if (!password_) copy_to_clipboard();
            break;
        case item_paste:
            paste_from_clipboard();
            break;
        case item_delete:
            if (!locked) delete_selection();
            break;
        case item_select_all:
            select_all();
            break;
        default:
            break;
    }
}

// ---- focus, blink, composition ------------------------------------------------

point input_inside_panel::position_in_window() const {
    point p{0, 0};
    // Adds up the offsets of this panel and every ancestor, giving its position in the root's
    // coordinates.
    for (const widget* a = this; a; a = a->parent()) {
        p.x += a->bounds().x;
        p.y += a->bounds().y;
    }
    return p;
}

void input_inside_panel::on_focus_gained() {
    start_timer(blink_timer);
    // Selects everything on each focus gain when select_all_on_focus is set, before the caret is
    // shown.
    if (select_all_on_focus) select_all();
    caret_on_ = selection_shown_ = focused_ = true;
    redraw(false);
    if (pointer_inside(*this)) set_cursor(cursor_ibeam);
    // The input method is enabled only for an unfiltered, non-password field. on_focus_lost
    // applies the same test, so enable and disable stay paired.
    const bool ime_allowed = editor_.filter == input_filter::any && !password_;
    if (ime_allowed && owner_window() && owner_window()->ime()) {
        const point p = position_in_window();
        owner_window()->ime()->enable(rect(p.x + 36, p.y + 3, bounds().width, bounds().height));
    }
    events().raise(&box_, event_id::focus_gained, 2, 1, 0, 0);
}

void input_inside_panel::on_focus_lost() {
    if (owner_window()) owner_window()->native().kill_timer(this, blink_timer);
    const bool ime_allowed = editor_.filter == input_filter::any && !password_;
    if (ime_allowed && owner_window() && owner_window()->ime()) owner_window()->ime()->disable();
    caret_on_ = selection_shown_ = focused_ = false;
    redraw(false);
    // With commit_on_blur set, a visible and enabled field raises clicked on losing focus, so
    // bound_text is updated as it would be by Enter.
    if (commit_on_blur && is_visible(true) && is_enabled(true)) events().raise(&box_, event_id::clicked, 2, 1, 0, 0);
    events().raise(&box_, event_id::focus_lost, 2, 1, 0, 0);
}

void input_inside_panel::on_timer() {
    // The caret blinks only while the panel is focused, visible and enabled; the timer keeps
    // ticking otherwise.
    if (!focused_ || !is_visible(true) || !is_enabled(true)) return;
    caret_on_ = !caret_on_;
    redraw(false);
}

void input_inside_panel::on_composition(const event_info& e) {
    if (locked) return;
    ime_context* ime = owner_window() ? owner_window()->ime() : nullptr;
    if (!ime) return;
    // Any selection is replaced by the composition, at every composition step.
    delete_selection();
    switch (e.data) {
        case 0: {
            editor_.begin_composition();
            // Step 0 starts a composition and picks the drawing style from the input method's
            // language.
            const std::uint16_t language = ime->primary_language();
            ime_style_ = language == lang_japanese ? 1 : language == lang_korean ? 2 : 0;
            return;
        }
        // Step 1 shows the text composed so far without notifying the box. Step 2 inserts the
        // final text with notice, then ends the composition and resets the style.
        case 1:
            editor_.comp_cursor = ime->cursor;
            insert_text(ime->text, true, false);
            return;
        case 2:
            editor_.comp_cursor = ime->cursor;
            insert_text(ime->text, true, true);
            editor_.end_composition();
            ime_style_ = 0;
            redraw(false);
            return;
        default:
            return;
    }
}

// ---- the box ----------------------------------------------------------------

input_box::input_box() : inside_(*this) {
    // tab_stop lets Tab traversal land on the box, and its focus_gained handler passes focus on to
    // the panel.
    set_name("input_box");
    set_back_color(color(0.1f, 0.1f, 0.1f, 1.0f));
    events().connect(this, this, event_id::created, &input_box::on_created);
    tab_stop = true;
}

input_box::~input_box() = default;

std::string input_box::get_text() const {
    return to_utf8(inside_.editor().text());
}

void input_box::on_created() {
    events().connect(this, this, event_id::paint, &input_box::paint);
    events().connect(this, this, event_id::resized, &input_box::on_resized);
    events().connect(this, this, event_id::focus_gained, [this](const event_info&) {
        // Focus passes on to the inner panel, which is the one that receives keys and characters.
        if (window* w = owner_window()) w->set_focus(&inside_, 0);
    });
    events().connect(this, this, event_id::style_changed, &input_box::on_style_changed);
    events().connect(this, this, event_id::hidden, [](const event_info&) { set_cursor(cursor_arrow); });
    events().connect(this, this, event_id::mouse_enter, [this](const event_info&) { hover_ = true; });
    events().connect(this, this, event_id::mouse_leave, [this](const event_info&) { hover_ = false; });
    place_children(true);
    // Both clicked and value_changed, which the panel raises through raise_on_box, copy the
    // current text into bound_text when it is set.
    for (const event_id id : {event_id::clicked, event_id::value_changed})
        events().connect(this, this, id, [this](const event_info&) {
            if (bound_text) *bound_text = get_text();
        });
}

// Frame and panel inside the margins; made on set-up, moved after a change
// of the margins.
void input_box::place_children(bool create) {
    inside_margins_ = style.get_pair("input_inside_margins");
    const std::int32_t mx = inside_margins_.first, my = inside_margins_.second;
    const std::int32_t w = bounds().width, h = bounds().height;
    // The frame is one unit wider than the panel. A 200 by 30 box with margins of 5 and 4 gives a
    // frame at 5, 4, 191 wide and 22 high, and a panel of 190 by 22.
    const rect frame_rect(mx, my, w - 2 * mx + 1, h - 2 * my);
    const rect panel_rect(0, 0, w - 2 * mx, h - 2 * my);
    if (create) {
        frame_.set_name(name() + "margins");
        inside_.set_name(name() + "inside");
        widget::create_child(*this, frame_, frame_rect);
        widget::create_child(frame_, inside_, panel_rect);
        return;
    }
    frame_.set_rect(rect(frame_rect.x, frame_rect.y, std::max(frame_rect.width, frame_.min_width),
                         std::max(frame_rect.height, frame_.min_height)),
                    true);
    inside_.set_rect(rect(panel_rect.x, panel_rect.y, std::max(panel_rect.width, inside_.min_width),
                          std::max(panel_rect.height, inside_.min_height)),
                     true);
}

void input_box::on_resized(const event_info& e) {
    const auto* old = reinterpret_cast<const std::int32_t*>(e.data);
    if (!old) return;
    const rect& f = frame_.bounds();
    // Only the frame grows or shrinks, by the box's size change; its size never goes below its
    // minimum.
    const std::int32_t dw = bounds().width - old[0], dh = bounds().height - old[1];
    frame_.set_rect(rect(f.x, f.y, std::max(f.width + dw, frame_.min_width), std::max(f.height + dh, frame_.min_height)),
                    true);
}

void input_box::on_style_changed(const event_info& e) {
    const auto* key = reinterpret_cast<const style_key*>(e.data);
    if (!key) return;
    // A margin change moves the frame and panel, once the panel exists.
    if (*key == style_key("input_inside_margins")) {
        if (inside_.is_created()) place_children(false);
    } else {
        // Any other key the box holds its own value for is copied to the panel's style. The
        // panel's cached widths are then dropped, since the font may have changed.
        const auto own = style.values.find(*key);
        if (own != style.values.end()) inside_.style.set_value(*key, own->second);
    }
    redraw(false);
    if (inside_.is_created()) {
        inside_.forget_widths();
        inside_.update_caret();
        inside_.update_scroll();
        inside_.redraw(false);
    }
}

void input_box::paint() {
    renderer& r = painter_of(*this);
    const std::int32_t w = bounds().width, h = bounds().height;
    const color fill = style.get_color(is_enabled(true) ? style_key("default_back_color")
                                                        : style_key("default_back_color_disabled"));
    const color border = style.get_color(hover_ ? style_key("input_border_color_hover") : style_key("input_border_color"));
    r.set_fill_color(fill);
    r.set_stroke_style(0);
    r.set_stroke(border, 1.0f);
    if (style.get_bool("input_round_edges")) {
        float radius = style.get_float("input_round_radius");
        // A radius of 0 gives a pill shape: a height of 30 gives a radius of 15.
        if (radius == 0.0f) radius = float(h) * 0.5f;
        r.fill_rounded_rect(rect(0, 0, w, h), radius);
        // The outline is inset by half a unit so that its 1-wide stroke lies inside the filled
        // shape.
        const float half = 0.5f;
        r.draw_rounded_outline(half, half, float(w) - half, float(h) - half, radius - half);
    } else {
        r.fill_rect(rect(0, 0, w, h));
        r.draw_rect(rect(0, 0, w, h));
    }
}

}  // namespace twsdk::ui
