// Helpers of the Direct2D toolkit tests: event recording, paint handlers
// that fill a widget with one colour, message pumping and a watchdog.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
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

// A path of the build as the Windows side sees it (Wine maps Z: to /).
inline std::wstring build_path(const std::string& unix_path) {
    std::wstring out = L"Z:";
    for (char c : unix_path) out += c == '/' ? L'\\' : wchar_t(c);
    return out;
}

}  // namespace ui_test
