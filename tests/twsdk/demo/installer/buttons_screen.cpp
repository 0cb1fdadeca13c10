// Panels and buttons: a bordered panel holding buttons in their looks
// (normal, hover, toggled, focused, disabled, rounded, with a state image,
// sized to a long caption).
#include "demo_screens.h"
#include "twsdk/ui/widgets/generic_button.h"
#include "twsdk/ui/widgets/generic_panel.h"

namespace demo {

namespace {

using namespace twsdk::ui;

class buttons_window : public window {
public:
    void build() {
        create("Panels and buttons", rect(0, 0, 360, 200), 0);
        paint_backdrop(*this, "Panels and buttons");
        // The panel's back and border colours are set in its own style, before it is created.
        panel_.style.set_color("default_back_color", color(0.11f, 0.12f, 0.13f, 1));
        panel_.style.set_color("default_border_color", color(0.45f, 0.47f, 0.5f, 1));
        widget::create_child(root(), panel_, rect(10, 36, 340, 154));

        // Each button with its caption and place; places are relative to the panel, in two rows of
        // three 100 × 30 buttons 10 pixels apart, then the pictured and sized buttons.
        const struct {
            generic_button& b;
            const char* text;
            rect r;
        } placed[] = {
            {normal_, "Normal", rect(10, 10, 100, 30)},      {hover_, "Hover", rect(120, 10, 100, 30)},
            {toggled_, "Toggled", rect(230, 10, 100, 30)},   {focused_, "Focused", rect(10, 50, 100, 30)},
            {disabled_, "Disabled", rect(120, 50, 100, 30)}, {round_, "Rounded", rect(230, 50, 100, 30)},
            {pictured_, "", rect(10, 95, 40, 40)},           {sized_, "Sized to this caption", rect(60, 100, 10, 30)},
        };
        for (const auto& p : placed) {
            p.b.text = p.text;
            widget::create_child(panel_, p.b, p.r);
        }
        // hover is set directly so the hover look shows without a mouse over the button; pictured_
        // gets the same below.
        hover_.hover = true;
        toggled_.toggle_mode = true;
        toggled_.toggled = true;
        disabled_.set_enabled(false);
        set_focus(&focused_, 0);
        round_.style.set_bool("button_round_edges", true);
        // get_image reads checkbox_image through the button's style, and make_style_value turns it
        // back into a value stored under button_image, so the button shows the check box picture.
        pictured_.style.set_value("button_image", make_style_value(pictured_.style.get_image("checkbox_image")));
        pictured_.hover = true;
        // sized_ is placed only 10 pixels wide; with button_auto_size on it is sized to fit its
        // caption.
        sized_.style.set_bool("button_auto_size", true);
    }

private:
    generic_panel panel_;
    generic_button normal_, hover_, toggled_, focused_, disabled_, round_, pictured_, sized_;
};

}  // namespace

std::unique_ptr<window> make_buttons_screen() {
    return built<buttons_window>();
}

}  // namespace demo
