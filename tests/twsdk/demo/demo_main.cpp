// twsdk_demo [--screen NAME] [--screenshot OUT.png] [--screenshot-all DIR]
// Small windows of the Direct2D toolkit for a person to look at, one screen
// per widget family (demo_screens.inc in the plug-in's build,
// installer/installer_screens.inc in the installer's), and for the
// screenshot test. With
// --screenshot it draws the chosen screen into OUT.png, with
// --screenshot-all every screen into DIR\twsdk_demo_NAME.png, and exits
// without showing a window.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "demo_screens.h"
#include "twsdk/ui/platform/bitmap_canvas.h"

namespace {

using namespace twsdk::ui;

struct screen_entry {
    const wchar_t* name;
    std::unique_ptr<window> (*make)();
};

#define DEMO_WIDE2(text) L##text
#define DEMO_WIDE(text) DEMO_WIDE2(text)
const screen_entry screens[] = {
#define DEMO_SCREEN(name) {DEMO_WIDE(#name), &demo::make_##name##_screen},
#include TWSDK_DEMO_SCREENS
#undef DEMO_SCREEN
};

bool screenshot(window& win, const std::wstring& path) {
    std::vector<std::uint8_t> pixels;
    std::int32_t w = 0, h = 0;
    if (win.render_to_pixels(pixels, w, h) && save_png(path, pixels, w, h)) return true;
    std::fwprintf(stderr, L"twsdk_demo: could not write %ls\n", path.c_str());
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring name = screens[0].name, shot, all_dir;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--screen")
            name = argv[++i];
        else if (arg == L"--screenshot")
            shot = argv[++i];
        else if (arg == L"--screenshot-all")
            all_dir = argv[++i];
    }
    if (!all_dir.empty()) {
        for (const screen_entry& s : screens) {
            auto win = s.make();
            if (!screenshot(*win, all_dir + L"\\twsdk_demo_" + s.name + L".png")) return 1;
        }
        return 0;
    }
    for (const screen_entry& s : screens) {
        if (name != s.name) continue;
        auto win = s.make();
        if (!shot.empty()) return screenshot(*win, shot) ? 0 : 1;
        win->native().center();
        win->run_modal();
        return 0;
    }
    std::fwprintf(stderr, L"twsdk_demo: no screen named %ls\n", name.c_str());
    return 2;
}
