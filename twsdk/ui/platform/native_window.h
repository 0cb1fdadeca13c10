// The Win32 window behind a toolkit window: class registration, the window
// procedure, per-monitor DPI, frame mode and timers. Geometry crosses this
// layer in DIPs (96 per inch) except where a function says pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/platform/com_apartment.h"

namespace twsdk::ui {

class window;
class widget;
class native_drop_target;

// User32's DPI entry points, looked up once.
struct dpi_functions {
    using get_thread_context_fn = DPI_AWARENESS_CONTEXT(WINAPI*)();
    using set_thread_context_fn = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
    using get_dpi_for_window_fn = UINT(WINAPI*)(HWND);
    using contexts_equal_fn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);

    get_thread_context_fn get_thread_context = nullptr;
    set_thread_context_fn set_thread_context = nullptr;
    get_dpi_for_window_fn get_dpi_for_window = nullptr;
    contexts_equal_fn contexts_equal = nullptr;
};
const dpi_functions& get_dpi_functions();

// The DPI of a window: GetDpiForWindow where the system has it, else the
// screen's LOGPIXELSX.
std::int32_t window_dpi(HWND hwnd);

// Flags of window::create.
enum window_flags : std::uint16_t {
    wf_popup = 0x01,
    wf_no_sysmenu = 0x02,
    wf_resizable = 0x04,
    wf_minimize_box = 0x08,
    wf_maximize_box = 0x10,
    wf_topmost = 0x20,
    wf_custom_frame = 0x40,
    wf_child = 0x80,
    wf_dialog_frame = 0x100,
};

struct timer_entry {
    std::int32_t key = 0;
    widget* owner = nullptr;
    bool one_shot = false;
};

// The window class name in use (a clash with another module's class adds
// "0" until the name is free).
const wchar_t* window_class_name();

class native_window {
public:
    native_window();
    ~native_window();
    native_window(const native_window&) = delete;
    native_window& operator=(const native_window&) = delete;

    // Registers the class when needed and creates the hidden HWND. Throws
    // tw_exception when the system refuses the window.
    void create(native_window* owner, window* owning, const rect& dips, std::uint16_t flags);
    void destroy();

    void set_title(std::string_view utf8);
    // x and y are screen pixels, width and height client DIPs.
    void set_rect(const rect& r);
    void center();
    // Position in screen pixels, size in DIPs.
    rect get_client_rect() const;
    point convert_point(point p, bool to_dips) const;

    void start_timer(widget* owner, std::int32_t key, std::uint32_t interval_ms, bool one_shot = false);
    void kill_timer(widget* owner, std::int32_t key);
    bool has_timer(widget* owner, std::int32_t key) const;

    HWND hwnd = nullptr;
    HBRUSH background_brush = nullptr;
    window* owner_window = nullptr;
    HWND owner_hwnd = nullptr;
    bool modal = false;
    bool shown = false;
    bool maximized = false;
    std::uint32_t last_timer_id = 0;
    std::unordered_map<std::uint32_t, timer_entry> timers;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    bool custom_frame = false;
    bool custom_frame_resizable = false;
    std::int32_t dpi_x = 96;
    std::int32_t dpi_y = 96;
    size min_size{0, 0};
    size max_size{100000, 100000};
    rect client_rect{100, 100, 1024, 768};
    rect restore_rect;
    point requested_position;
    std::string title;
    bool pointer_tracked = false;

    // The window's OLE drop target: made and registered by create, revoked
    // and released by destroy.
    native_drop_target* drop_target() const { return drop_target_; }

    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

private:
    LRESULT handle(UINT msg, WPARAM wparam, LPARAM lparam);
    LRESULT on_close();
    LRESULT on_nccalcsize(NCCALCSIZE_PARAMS* params);
    LRESULT on_nchittest(LPARAM lparam);
    void on_timer(UINT_PTR id);
    void record_restore();
    RECT frame_insets() const;
    void resize_for_dpi(std::int32_t width_dips, std::int32_t height_dips, UINT extra_flags, int x, int y);

    // OLE before anything else COM on this thread (file drops need it).
    com_apartment apartment_;
    bool session_registered_ = false;
    native_drop_target* drop_target_ = nullptr;
};

}  // namespace twsdk::ui
