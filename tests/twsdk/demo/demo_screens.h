// The screens of the demo program: each builds one window of the toolkit
// showing one family of widgets, listed in demo_screens.inc.
#pragma once

#include <memory>
#include <string>

#include "twsdk/ui/core/styles.h"
#include "twsdk/ui/platform/window.h"

namespace demo {

#define DEMO_SCREEN(name) std::unique_ptr<twsdk::ui::window> make_##name##_screen();
#include "demo_screens.inc"
#undef DEMO_SCREEN

// A screen's window, made and built.
template <class screen_window>
std::unique_ptr<twsdk::ui::window> built() {
    auto w = std::make_unique<screen_window>();
    w->build();
    return w;
}

// Paints a screen's root: the theme's scroll background and a title.
void paint_backdrop(twsdk::ui::window& win, const std::string& title);

}  // namespace demo
