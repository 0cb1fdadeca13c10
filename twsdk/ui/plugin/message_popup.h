// The plug-in's modal message window: an optional picture at the top left,
// a wrapped text, an optional "Do not show this again" box and up to two
// buttons chosen by the popup type. It sizes itself to its content, centres
// itself, and its modal loop returns 1 for the first button, 0 for the
// second or Escape. Type 0 has no button: a busy notice whose text grows an
// animated ellipsis.
//
// Everything it shows is read from the root widget's sheet
// ("message_popup_*" keys; the buttons and the box get copies of it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/platform/image.h"
#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/widgets/check_box.h"
#include "twsdk/ui/widgets/generic_button.h"

namespace twsdk::ui {

// The button sets.
enum message_popup_type : std::int32_t {
    popup_busy = 0,          // no button; the text animates
    popup_ok = 1,            // "OK"
    popup_ok_cancel = 2,     // "OK", "CANCEL"
    popup_yes_no = 3,        // "YES", "NO"
    popup_yes_cancel_no = 4, // "YES (CANCEL)", "NO"
    popup_custom = 5,        // first_label, second_label
};

class message_popup : public window {
public:
    explicit message_popup(std::int32_t width);
    ~message_popup() override;

    // Makes the window and its children, lays them out and connects the
    // handlers; the text is UTF-8. Set first_label and second_label before
    // for type 5; show dont_show_box after, when wanted.
    virtual void build(window* owner_window, std::string_view title, std::string_view text, std::int32_t type,
                       std::uint16_t flags);
    // The buttons' click: ends the modal loop with that button's result.
    virtual void close(const event_info& e);
    // Places everything, then sizes and centres the window.
    void layout();

    generic_button first_button;
    generic_button second_button;
    check_box dont_show_box;
    bool dont_show = false;  // the box's bound flag
    std::int32_t button_width = 100;
    std::int32_t button_height = 30;
    std::string first_label;
    std::string second_label;

    const rect& text_rect() const { return text_rect_; }
    const std::string& shown_text() const { return shown_text_; }
    std::int32_t popup_type() const { return popup_type_; }
    std::int32_t width() const { return width_; }
    // The picture's box in the root's units; empty when there is none.
    rect picture_rect();

private:
    void paint();
    void on_style_changed(const event_info& e);
    void on_key_down(const event_info& e);
    void grow_ellipsis();
    void copy_sheet_into(widget& w);
    std::int32_t enter_result() const;

    rect text_rect_;
    std::int32_t width_;
    std::string base_text_;
    std::string shown_text_;
    std::int32_t popup_type_ = popup_ok;
    std::unique_ptr<image> image_;
};

}  // namespace twsdk::ui
