// Scroll bars: a vertical bar with arrow buttons at the right edge of a
// viewport, its content scrolled part way, and a horizontal bar without
// buttons under a wide content.
#include <vector>

#include "demo_screens.h"
#include "twsdk/ui/widgets/generic_panel.h"
#include "twsdk/ui/widgets/scroll_bar.h"

namespace demo {

namespace {

using namespace twsdk::ui;

// A panel filled with a warm shade: red is the shade, green 0.8 × the shade, blue fixed at 0.35,
// so tint(0.5) gives (0.5, 0.4, 0.35).
class stripe : public generic_panel {
public:
    void tint(float shade) { style.set_color("default_back_color", color(shade, shade * 0.8f, 0.35f, 1)); }
};

class scroll_bars_window : public window {
public:
    void build() {
        create("Scroll bars", rect(0, 0, 360, 220), 0);
        paint_backdrop(*this, "Scroll bars");

        widget::create_child(root(), tall_view_, rect(10, 36, 200, 174));
        // The content is 184 wide, leaving 16 pixels for the bar at x 184, and 520 high: 13
        // stripes 40 pixels apart, the last ending at 12 × 40 + 36 = 516.
        widget::create_child(tall_view_, tall_, rect(0, 0, 184, 520));
        for (std::size_t i = 0; i < tall_stripes_.size(); ++i) {
            tall_stripes_[i].tint(0.2f + 0.06f * float(i));
            widget::create_child(tall_, tall_stripes_[i], rect(4, std::int32_t(i) * 40 + 4, 176, 32));
        }
        vertical_.has_buttons = true;
        widget::create_child(tall_view_, vertical_, rect(184, 0, 16, 174));
        // attach links the bar to the content it scrolls; the position is set only after that.
        vertical_.attach(&tall_);
        vertical_.set_position(120, true);

        widget::create_child(root(), wide_view_, rect(220, 36, 130, 100));
        // 390 pixels wide for 6 stripes 65 apart, in a 130-pixel view; the bar fills the 12 pixels
        // under the 88-pixel content.
        widget::create_child(wide_view_, wide_, rect(0, 0, 390, 88));
        for (std::size_t i = 0; i < wide_stripes_.size(); ++i) {
            wide_stripes_[i].tint(0.25f + 0.08f * float(i));
            widget::create_child(wide_, wide_stripes_[i], rect(std::int32_t(i) * 65 + 4, 4, 57, 80));
        }
        // orientation is set to 1 here, while the vertical bar keeps its default; has_buttons
        // stays unset.
        horizontal_.orientation = 1;
        widget::create_child(wide_view_, horizontal_, rect(0, 88, 130, 12));
        horizontal_.attach(&wide_);
    }

private:
    generic_panel tall_view_, tall_, wide_view_, wide_;
    std::vector<stripe> tall_stripes_ = std::vector<stripe>(13);
    std::vector<stripe> wide_stripes_ = std::vector<stripe>(6);
    scroll_bar vertical_, horizontal_;
};

}  // namespace

std::unique_ptr<window> make_scroll_bars_screen() {
    return built<scroll_bars_window>();
}

}  // namespace demo
