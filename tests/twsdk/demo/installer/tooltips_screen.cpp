// A tooltip window as a hint shows it: a bold title over a two-line body in
// the default theme's colours.
#include "demo_screens.h"
#include "twsdk/ui/widgets/tooltip.h"

namespace demo {

std::unique_ptr<twsdk::ui::window> make_tooltips_screen() {
    auto tip = twsdk::ui::tooltip::make(nullptr);
    tip->show({200, 200}, "Flare brightness", "Scales every element of the flare.\nHold Shift for fine steps.",
              nullptr);
    return tip;
}

}  // namespace demo
