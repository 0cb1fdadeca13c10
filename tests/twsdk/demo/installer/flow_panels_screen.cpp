// Flow panels: a row of buttons centred between two flexible spaces, a
// column with a fixed gap that fits its content (a hidden child takes no
// room), and a row whose nested column takes the space its boxes leave.
#include "demo_screens.h"
#include "twsdk/ui/widgets/flow_panel.h"
#include "twsdk/ui/widgets/generic_button.h"
#include "twsdk/ui/widgets/generic_panel.h"

namespace demo {

namespace {

using namespace twsdk::ui;

// A coloured box standing for any child.
class box : public generic_panel {
public:
    // Sets the box's back colour in its own style.
    explicit box(color c) { style.set_color("default_back_color", c); }
};

class flow_panels_window : public window {
public:
    // The first argument is 1 for the two rows and 0 for the two columns; column_ alone takes true
    // as its second.
    flow_panels_window()
        : row_(1, false, true),
          column_(0, true, true),
          shared_(1, false, true),
          nested_(0, false, true),
          red_(color(0.75f, 0.3f, 0.3f, 1)),
          green_(color(0.3f, 0.65f, 0.35f, 1)),
          blue_(color(0.25f, 0.4f, 0.8f, 1)),
          first_(color(0.55f, 0.55f, 0.6f, 1)),
          last_(color(0.55f, 0.55f, 0.6f, 1)),
          top_(color(0.8f, 0.6f, 0.2f, 1)),
          bottom_(color(0.6f, 0.3f, 0.7f, 1)) {}

    void build() {
        create("Flow panels", rect(0, 0, 360, 220), 0);
        paint_backdrop(*this, "Flow panels");
        const color frame(0.13f, 0.14f, 0.16f, 1);

        row_.style.set_color("default_back_color", frame);
        widget::create_child(root(), row_, rect(10, 36, 340, 34));
        // Breaks before and after the buttons take the room left over: 340 − 3 × 70 = 130 pixels,
        // 65 on each side, which centres them.
        row_.add_break();
        // x is 0 because the row places its children along it; y 2 centres 30-pixel buttons in the
        // 34-pixel row.
        for (generic_button* b : {&ok_, &retry_, &cancel_}) widget::create_child(row_, *b, rect(0, 2, 70, 30));
        ok_.text = "OK";
        retry_.text = "Retry";
        cancel_.text = "Cancel";
        row_.add_break();
        // Layout runs once all children and breaks are in.
        row_.layout();

        column_.style.set_color("default_back_color", frame);
        // Given 10 pixels high; the column fits its content, 30 + 20 + 40 = 90 pixels of boxes and
        // gap once blue_ is hidden.
        widget::create_child(root(), column_, rect(10, 80, 120, 10));
        widget::create_child(column_, red_, rect(5, 0, 110, 30));
        column_.add_space(20);
        widget::create_child(column_, green_, rect(5, 0, 80, 40));
        widget::create_child(column_, blue_, rect(5, 0, 60, 20));
        blue_.set_visible(false);  // hidden: takes no room
        column_.layout();

        shared_.style.set_color("default_back_color", frame);
        widget::create_child(root(), shared_, rect(140, 80, 210, 120));
        // nested_ is set to fill and stretch across shared_ before it is added.
        nested_.fill_parent_cross = true;
        nested_.stretch_cross = true;
        // Children go in the order first_, nested_, last_; nested_ is laid out before shared_, and
        // shared_ last, after last_ is in, so 210 − 40 − 40 = 130 pixels are left for nested_.
        widget::create_child(shared_, first_, rect(0, 10, 40, 100));
        widget::create_child(shared_, nested_, rect(0, 0, 20, 120));
        nested_.add_break();
        widget::create_child(nested_, top_, rect(0, 0, 10, 30));
        widget::create_child(nested_, bottom_, rect(0, 0, 10, 30));
        nested_.layout();
        widget::create_child(shared_, last_, rect(0, 10, 40, 100));
        shared_.layout();
    }

private:
    flow_panel row_, column_, shared_, nested_;
    generic_button ok_, retry_, cancel_;
    box red_, green_, blue_, first_, last_, top_, bottom_;
};

}  // namespace

std::unique_ptr<window> make_flow_panels_screen() {
    return built<flow_panels_window>();
}

}  // namespace demo
