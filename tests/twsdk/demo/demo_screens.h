// The screens of the demo program: each builds one window of the toolkit
// showing one family of widgets, listed in demo_screens.inc.
#pragma once

#include <memory>
#include <string>

#include "twsdk/ui/core/styles.h"
#include "twsdk/ui/platform/window.h"

// The list of screens this build shows (the plug-in's unless the build
// names another).
#ifndef TWSDK_DEMO_SCREENS
#define TWSDK_DEMO_SCREENS "demo_screens.inc"
#endif

namespace demo {

#define DEMO_SCREEN(name) std::unique_ptr<twsdk::ui::window> make_##name##_screen();
#include TWSDK_DEMO_SCREENS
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
