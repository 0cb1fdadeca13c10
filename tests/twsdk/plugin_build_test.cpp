// The plug-in's build of the toolkit leaves the tooltip window out: no hint
// can be registered, so no tooltip ever shows, however long the tooltip
// tick runs.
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

int own_top_level_windows() {
    int n = 0;
    EnumWindows(
        [](HWND w, LPARAM count) {
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (process == GetCurrentProcessId()) ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&n));
    return n;
}

TEST(PluginBuild, NoTooltipWindowIsEverMade) {
    EXPECT_FALSE(window::tooltip_factory) << "nothing makes a tooltip window";
    window win;
    win.create("no hints", rect(100, 100, 200, 100), 0);
    widget child;
    widget::create_child(win.root(), child, rect(10, 10, 100, 50));
    ShowWindow(win.native().hwnd, SW_SHOWNOACTIVATE);
    pump(30);
    const int before = own_top_level_windows();
    // Ten seconds of ticks: far past the moment a hint would show.
    for (int i = 0; i < 100; ++i) win.tooltip_tick();
    pump(30);
    EXPECT_EQ(win.tooltip(), nullptr);
    EXPECT_EQ(own_top_level_windows(), before);
}

}  // namespace
