// input_timing: how long the text input takes from a key to its repaint at
// 100 and 5,000 characters, and for a paste of a megabyte of text. A
// program for the closing figures, not a test: it prints milliseconds.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/plugin/input_box.h"

namespace {

using namespace twsdk::ui;
using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point start) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// Puts the text on the clipboard, terminated.
bool put_clipboard(const std::wstring& text) {
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block) return false;
    std::memcpy(GlobalLock(block), text.c_str(), bytes);
    GlobalUnlock(block);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool ok = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    if (!ok) GlobalFree(block);
    return ok;
}

// An input of `length` characters with the caret at the end, in a shown
// window; one key typed and the window repainted, averaged over a run.
double key_to_repaint_ms(std::size_t length) {
    window win;
    win.create("input timing", rect(40, 40, 420, 60), 0);
    ShowWindow(win.native().hwnd, SW_SHOWNOACTIVATE);
    input_box box;
    widget::create_child(win.root(), box, rect(10, 10, 400, 24));
    std::wstring text(length, L'x');
    for (std::size_t i = 7; i < text.size(); i += 8) text[i] = L' ';
    box.inside().insert_text(text, false, false);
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
    window win;
    win.create("paste timing", rect(40, 40, 420, 60), 0);
    ShowWindow(win.native().hwnd, SW_SHOWNOACTIVATE);
    input_box box;
    widget::create_child(win.root(), box, rect(10, 10, 400, 24));
    win.set_focus(&box, 0);
    std::wstring text(units, L'p');
    for (std::size_t i = 7; i < text.size(); i += 8) text[i] = L' ';
    if (!put_clipboard(text)) return -1;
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
