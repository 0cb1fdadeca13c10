// The message popup in each of its types: the busy notice without buttons,
// "OK", "OK"/"CANCEL" with the "Do not show this again" box shown,
// "YES"/"NO", "YES (CANCEL)"/"NO" and two labels of the owner's.
#include "demo_screens.h"
#include "twsdk/ui/plugin/message_popup.h"

namespace demo {

namespace {

using namespace twsdk::ui;

struct popup_sample {
    message_popup_type type;
    const char* title;
    const char* text;
    bool with_box;
};

std::unique_ptr<window> make_popup(const popup_sample& s) {
    auto popup = std::make_unique<message_popup>(400);
    if (s.type == popup_custom) {
        popup->first_label = "SAVE";
        popup->second_label = "DISCARD";
    }
    popup->build(nullptr, s.title, s.text, s.type, 0);
    if (s.with_box) {
        popup->dont_show_box.set_visible(true);
        popup->layout();
    }
    return popup;
}

}  // namespace

std::unique_ptr<window> make_message_popup_busy_screen() {
    return make_popup({popup_busy, "Please wait", "Loading the preset library", false});
}

std::unique_ptr<window> make_message_popup_ok_screen() {
    return make_popup({popup_ok, "Preset saved", "The preset was saved in the library.", false});
}

std::unique_ptr<window> make_message_popup_ok_cancel_screen() {
    return make_popup({popup_ok_cancel, "Reset the flare",
                       "Every element of the flare goes back to its default values. This cannot be undone.", true});
}

std::unique_ptr<window> make_message_popup_yes_no_screen() {
    return make_popup({popup_yes_no, "Delete the preset", "Delete the preset \"Warm Sunset\"?", false});
}

std::unique_ptr<window> make_message_popup_yes_cancel_no_screen() {
    return make_popup({popup_yes_cancel_no, "Unsaved changes", "Keep the changes made to the flare?", false});
}

std::unique_ptr<window> make_message_popup_custom_screen() {
    return make_popup({popup_custom, "Unsaved preset", "The preset has changed since it was loaded.", false});
}

}  // namespace demo
