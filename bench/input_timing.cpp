// input_timing: how long the text input takes from a key to its repaint at
// 100 and 5,000 characters, and for a paste of a megabyte of text. A
// program for the closing figures, not a test: it prints milliseconds.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "twsdk/ui/platform/clipboard.h"
#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/plugin/input_box.h"

namespace {

using namespace twsdk::ui;
using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point start) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// A shown window with one input holding `length` characters (a space
// every eighth) of the letter fill.
struct timed_input {
    window win;
    input_box box;
    timed_input() {
        win.create("input timing", rect(40, 40, 420, 60), 0);
        ShowWindow(win.native().hwnd, SW_SHOWNOACTIVATE);
        widget::create_child(win.root(), box, rect(10, 10, 400, 24));
    }
};

std::wstring filler(std::size_t length, wchar_t letter) {
    std::wstring text(length, letter);
    for (std::size_t i = 7; i < text.size(); i += 8) text[i] = L' ';
    return text;
}

// An input of `length` characters with the caret at the end, in a shown
// window; one key typed and the window repainted, averaged over a run.
double key_to_repaint_ms(std::size_t length) {
    timed_input t;
    window& win = t.win;
    input_box& box = t.box;
    box.inside().insert_text(filler(length, L'x'), false, false);
    win.set_focus(&box, 0);
    // The first paint builds the device: not part of a key's time.
    SendMessageW(win.native().hwnd, WM_CHAR, L'k', 1);
    UpdateWindow(win.native().hwnd);
    const int keys = 40;
    const auto start = clock_type::now();
    for (int i = 0; i < keys; ++i) {
        SendMessageW(win.native().hwnd, WM_KEYDOWN, 'K', 1);
        SendMessageW(win.native().hwnd, WM_CHAR, L'k', 1);
        UpdateWindow(win.native().hwnd);
    }
    return ms_since(start) / keys;
}

double paste_ms(std::size_t units) {
    timed_input t;
    window& win = t.win;
    input_box& box = t.box;
    win.set_focus(&box, 0);
    if (!copy_text_to_clipboard(filler(units, L'p'))) return -1;
    UpdateWindow(win.native().hwnd);
    const auto start = clock_type::now();
    box.inside().paste_from_clipboard();
    UpdateWindow(win.native().hwnd);
    const double ms = ms_since(start);
    return box.inside().editor().length() == std::int32_t(units) ? ms : -1;
}

}  // namespace

int main() {
    std::printf("key to repaint, 100 characters: %.2f ms\n", key_to_repaint_ms(100));
    std::printf("key to repaint, 5000 characters: %.2f ms\n", key_to_repaint_ms(5000));
    std::printf("paste of 1 MB (524288 units): %.0f ms\n", paste_ms(std::size_t(std::atoi(std::getenv("LV_PASTE_UNITS") ? std::getenv("LV_PASTE_UNITS") : "524288"))));
    return 0;
}
