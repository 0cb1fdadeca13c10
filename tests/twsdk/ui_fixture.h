// Helpers of the Direct2D toolkit tests: event recording, paint handlers
// that fill a widget with one colour, message pumping and a watchdog.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "twsdk/ui/core/events.h"
#include "twsdk/ui/platform/bitmap_canvas.h"
#include "twsdk/ui/platform/renderer.h"
#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/widgets/widget.h"

namespace ui_test {

using namespace twsdk::ui;

// One raised event as a handler saw it.
struct seen {
    const void* sender;
    event_id id;
    std::uintptr_t data;
    std::uint64_t detail;
};

// Records the given events of the given senders, in order.
class recorder {
public:
    void watch(const void* sender, std::initializer_list<event_id> ids) {
        for (event_id id : ids)
            event_registry::instance().connect(sender, this, id, [this](const event_info& e) {
                events.push_back({e.sender, e.id, e.data, e.detail});
            });
    }
    ~recorder() { event_registry::instance().remove_object(this); }
    std::size_t count(const void* sender, event_id id) const {
        std::size_t n = 0;
        for (const seen& s : events) n += s.sender == sender && s.id == id;
        return n;
    }
    std::vector<event_id> ids_of(const void* sender) const {
        std::vector<event_id> out;
        for (const seen& s : events)
            if (s.sender == sender) out.push_back(s.id);
        return out;
    }
    std::vector<seen> events;
};

// Fills the widget's box with c on every paint.
inline void paint_with(widget& w, renderer*& target, color c) {
    event_registry::instance().connect(&w, &w, event_id::paint, [&w, &target, c](const event_info&) {
        target->set_fill_color(c);
        target->fill_rect(rect(0, 0, w.bounds().width, w.bounds().height));
    });
}

// Dispatches the thread's messages for about `ms` milliseconds.
inline void pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MSG msg;
    while (std::chrono::steady_clock::now() < end) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

// Ends the process if a test hangs in a modal loop, instead of waiting for
// ctest's timeout.
class watchdog {
public:
    explicit watchdog(int seconds) : thread_([this, seconds] {
        for (int i = 0; i < seconds * 20 && !done_; ++i) Sleep(50);
        if (!done_) {
            std::fprintf(stderr, "watchdog: test hung\n");
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    }) {}
    ~watchdog() {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// 0xAARRGGBB helpers for pixel checks.
inline std::uint32_t argb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}
constexpr std::uint32_t red_px = 0xFFFF0000u, green_px = 0xFF00FF00u, blue_px = 0xFF0000FFu, clear_px = 0;

// Puts the pointer over a point of the window's client area given in DIPs
// and returns that point on the screen. Under Wine the pointer's position
// is shared through the display: a window another process maps under the
// pointer can report an older position back for a moment, and on a loaded
// machine just after the display first agreed. The move is repeated until
// the display has agreed on three readings in a row (at most about two
// seconds).
inline POINT pointer_to(window& win, int x, int y) {
    POINT p{dips_to_pixels(x, win.native().dpi_x), dips_to_pixels(y, win.native().dpi_y)};
    ClientToScreen(win.native().hwnd, &p);
    int agreed = 0;
    for (int attempt = 0; attempt < 100 && agreed < 3; ++attempt) {
        POINT now{};
        if (GetCursorPos(&now) && now.x == p.x && now.y == p.y) {
            ++agreed;
        } else {
            agreed = 0;
            SetCursorPos(p.x, p.y);
        }
        if (agreed < 3) Sleep(20);
    }
    return p;
}

// Whether the pointer is still at a screen point pointer_to gave.
inline bool pointer_still_at(POINT p) {
    POINT now{};
    return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
}

// Holds keys down (as GetKeyState sees them) for its lifetime.
class held_keys {
public:
    explicit held_keys(const std::vector<int>& keys) {
        GetKeyboardState(saved_);
        BYTE state[256];
        std::copy(saved_, saved_ + 256, state);
        for (int k : keys) state[k] = 0x80;
        SetKeyboardState(state);
    }
    ~held_keys() { SetKeyboardState(saved_); }
    held_keys(const held_keys&) = delete;
    held_keys& operator=(const held_keys&) = delete;

private:
    BYTE saved_[256];
};

// The encoded PNG of premultiplied BGRA rows, made through WIC.
inline std::vector<std::uint8_t> png_of(const std::vector<std::uint8_t>& bgra, int w, int h) {
    // ctest runs each case as its own process, several at once: one file each
    const std::wstring path = L"ui_test_" + std::to_wstring(GetCurrentProcessId()) + L".png";
    EXPECT_TRUE(save_png(path, bgra, w, h));
    FILE* f = _wfopen(path.c_str(), L"rb");
    std::vector<std::uint8_t> bytes;
    int c;
    while (f && (c = fgetc(f)) != EOF) bytes.push_back(std::uint8_t(c));
    if (f) fclose(f);
    DeleteFileW(path.c_str());
    return bytes;
}

// A vertical strip of w x h bands, band i filled with the opaque colour
// bands[i] (0xRRGGBB).
inline std::vector<std::uint8_t> strip_png(std::initializer_list<std::uint32_t> bands, int w, int h) {
    std::vector<std::uint8_t> bgra;
    for (std::uint32_t rgb : bands)
        for (int i = 0; i < w * h; ++i)
            bgra.insert(bgra.end(), {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16), 255});
    return png_of(bgra, w, int(h * bands.size()));
}

// The whole window painted into a canvas of its size at 96 DPI.
inline std::unique_ptr<bitmap_canvas> paint_window(window& win) {
    const rect& b = win.root().bounds();
    auto canvas = std::make_unique<bitmap_canvas>(b.width, b.height, 96);
    win.paint_widget(canvas->draw(), win.root(), RECT{0, 0, b.width, b.height});
    return canvas;
}

// Compares a screenshot file with its golden picture. Text is drawn by the
// system's rasteriser: small differences in a few pixels pass (at most one
// pixel in 200 off by more than 40 in a channel), a missing or moved
// element does not. A missing golden is reported: look at the screenshot
// and copy it to the golden folder.
inline void expect_matches_golden(const std::wstring& shot, const std::wstring& golden) {
    std::vector<std::uint8_t> got, want;
    std::int32_t gw = 0, gh = 0, ww = 0, wh = 0;
    ASSERT_TRUE(load_png_file(shot, got, gw, gh));
    ASSERT_TRUE(load_png_file(golden, want, ww, wh)) << "no golden picture of the screenshot";
    ASSERT_EQ(gw, ww);
    ASSERT_EQ(gh, wh);
    std::size_t off = 0;
    for (std::size_t i = 0; i < got.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(got[i + c]) - int(want[i + c])));
        off += worst > 40;
    }
    EXPECT_LE(off, got.size() / 4 / 200) << off << " pixels differ";
}

// A file beside the running test program (Windows programs of the build
// share one folder).
inline std::wstring beside_this_program(const wchar_t* name) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring path(self);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// A path of the build as the Windows side sees it (Wine maps Z: to /).
inline std::wstring build_path(const std::string& unix_path) {
    std::wstring out = L"Z:";
    for (char c : unix_path) out += c == '/' ? L'\\' : wchar_t(c);
    return out;
}

}  // namespace ui_test
