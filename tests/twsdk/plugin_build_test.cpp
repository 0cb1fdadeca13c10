// The plug-in's build of the toolkit leaves the tooltip window out: no hint
// can be registered, and nothing makes the tooltip window.
#include <gtest/gtest.h>

#include <type_traits>

#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

template <class T, class = void>
struct has_add_tooltip : std::false_type {};
template <class T>
struct has_add_tooltip<T, std::void_t<decltype(&T::add_tooltip)>> : std::true_type {};

static_assert(!has_add_tooltip<window>::value, "the plug-in's windows register no hints");

// Without add_tooltip (checked above) nothing can register a hint; what is
// left to break is a factory that would still make the tooltip window, for
// a window as it is created or later.
TEST(PluginBuild, NoTooltipWindowIsEverMade) {
    EXPECT_FALSE(window::tooltip_factory) << "nothing makes a tooltip window";
    window win;
    win.create("no hints", rect(100, 100, 200, 100), 0);
    EXPECT_EQ(win.tooltip(), nullptr);
}

}  // namespace
