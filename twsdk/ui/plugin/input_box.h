// A single-line text input. `input_box` is the framed widget an owner
// places; inside its clipping frame sits `input_inside_panel`, which holds
// the text and does all editing (caret, selection by keys and mouse,
// clipboard, right-click menu, undo and redo, filter, length limit,
// password mask, placeholder, input-method composition, caret blink and
// horizontal scrolling). The panel is wider than the frame when the text is
// long and is moved left inside it to scroll.
//
// Events are raised on the box, so owners connect to the box only: clicked
// on Enter (and on focus loss with `commit_on_blur`), cancelled on Escape,
// char_input after each handled character, value_changed after each change
// of the text except undo, redo and composition updates, focus_gained and
// focus_lost. None carries data. The editing rules live in
// core/text_editing.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "twsdk/ui/core/text_editing.h"
#include "twsdk/ui/platform/popup_menu.h"
#include "twsdk/ui/widgets/widget.h"

namespace twsdk::ui {

class input_box;

class input_inside_panel : public widget {
public:
    explicit input_inside_panel(input_box& box);
    ~input_inside_panel() override;

    // Set by the owner.
    std::wstring placeholder;
    bool placeholder_when_focused = false;
    bool select_all_on_focus = false;
    bool commit_on_blur = false;
    // Refuses typing, deleting, cutting, pasting, undo, redo and composition.
    bool locked = false;
    void set_password(bool on);
    bool password() const { return password_; }
    // 0 any text, 1 decimal digits only, 2 hexadecimal digits only.
    void set_input_mode(std::int32_t mode) { editor_.filter = input_filter(mode); }
    void set_max_length(std::uint64_t units) { editor_.max_length = units; }

    void insert_text(std::wstring text, bool composing, bool notify);
    void delete_range(std::int32_t index, std::int32_t count);
    void delete_selection();
    void select_all();
    // Places the caret and the selection (the anchor at caret + selection).
    void set_caret(std::int32_t caret, std::int32_t selection);
    std::string selected_text() const;
    // count -1 reaches to the end.
    std::string display_substring(std::int32_t start, std::int32_t count) const;
    void copy_to_clipboard();
    void paste_from_clipboard();
    // In the input font.
    size measure(std::string_view utf8);
    std::vector<float> caret_positions(std::string_view utf8, std::vector<std::uint32_t>* cluster_units = nullptr);
    void update_caret();
    void update_scroll();
    // The width of the display text before a unit index, from the widths
    // kept across edits (0 for none).
    std::int32_t width_before(std::int32_t units);
    // The font may have changed: measure everything again.
    void forget_widths() { widths_.clear(); }

    const text_editor& editor() const { return editor_; }
    const std::wstring& display() const { return password_ ? masked_text_ : editor_.text(); }
    std::int32_t caret_x() const { return caret_x_; }
    std::int32_t text_x() const { return text_x_; }
    std::int32_t ime_style() const { return ime_style_; }
    const rect& comp_rect() const { return comp_rect_; }
    const rect& base_rect() const { return base_rect_; }
    bool caret_on() const { return caret_on_; }
    bool focused() const { return focused_; }
    bool dragging() const { return dragging_; }
    popup_menu& context_menu() { return context_menu_; }

    // Shows the right-click menu and carries out the choice; replaceable so
    // tests can choose without a modal menu. Gets the menu and returns the
    // command id (index + 1), 0 for none.
    static std::uint32_t (*track_menu)(input_inside_panel& panel, popup_menu& menu);
    // The system's menu, shown at the pointer and owned by the window.
    static std::uint32_t track_at_pointer(input_inside_panel& panel, popup_menu& menu);

private:
    void on_created();
    void paint();
    void on_key(const event_info& e);
    void on_char(const event_info& e);
    void on_mouse_down(const event_info& e);
    void on_mouse_move();
    void on_mouse_up(const event_info& e);
    void on_focus_gained();
    void on_focus_lost();
    void on_timer();
    void on_parent_resized(const event_info& e);
    void on_composition(const event_info& e);
    void show_menu();
    void refresh_mask();
    void raise_on_box(event_id id);
    std::int32_t index_at_pointer();
    void sync_widths();
    void set_font();
    void undo_or_redo(bool redo);
    point position_in_window() const;
    // The system's beep for an insertion the length limit cut.
    static void beep();

    input_box& box_;
    text_editor editor_;
    std::wstring masked_text_;
    bool password_ = false;
    std::int32_t extra_width_ = 10;
    std::int32_t text_x_ = 1;
    rect comp_rect_;
    std::int32_t ime_style_ = 0;
    bool caret_on_ = false;
    bool selection_shown_ = false;
    bool focused_ = false;
    std::int32_t caret_x_ = 0;
    std::int32_t drag_anchor_ = 0;
    rect base_rect_;
    bool dragging_ = false;
    text_widths widths_;
    std::vector<float> caret_stops_;
    std::vector<std::uint32_t> stop_units_;
    // The first half of a character typed as two surrogate units.
    wchar_t pending_high_ = 0;
    popup_menu context_menu_;
};

class input_box : public widget {
public:
    input_box();
    ~input_box() override;

    std::string get_text() const;
    input_inside_panel& inside() { return inside_; }
    widget& frame() { return frame_; }
    bool hover() const { return hover_; }

    // Receives the text (UTF-8) whenever clicked or value_changed is raised
    // on the box. Must stay valid while set.
    std::string* bound_text = nullptr;

private:
    void on_created();
    void paint();
    void on_resized(const event_info& e);
    void on_style_changed(const event_info& e);
    void place_children(bool create);

    widget frame_;
    input_inside_panel inside_;
    bool hover_ = false;
    int_pair inside_margins_;
};

}  // namespace twsdk::ui
