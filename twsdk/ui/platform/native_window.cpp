/*
 * Wraps one Win32 window for a toolkit window. It registers a window class once, creates the HWND
 * with styles derived from the toolkit flags, keeps its DPI, and converts between DIPs and pixels.
 * window_proc finds the object through the pointer stored in GWLP_USERDATA, so messages before
 * create stores it, or after destroy clears it, go straight to DefWindowProc. handle turns
 * messages into toolkit events through the owning window's dispatch and hands input-method
 * messages to its ime_context. Widget timers live in a map keyed by increasing ids; two reserved
 * ids drive the tooltip and animation ticks. Custom-frame windows compute their own non-client
 * area and hit testing.
 */
#include "twsdk/ui/platform/native_window.h"

#include <shellapi.h>
#include <windowsx.h>
#include <wtsapi32.h>

#include <cwchar>

#include "twsdk/ui/core/exception.h"
#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/platform/cursors.h"
#include "twsdk/ui/platform/drop_target.h"
#include "twsdk/ui/platform/ime_context.h"
#include "twsdk/ui/platform/renderer.h"
#include "twsdk/ui/platform/window.h"

namespace twsdk::ui {

namespace {

// Grown by appending '0' until the name is free in this module.
wchar_t g_class_name[256] = L"TWSDK_WINDOW_CLASS";
bool g_class_registered = false;

void register_class() {
    // The class is registered once per process; the flag is never reset.
    if (g_class_registered) return;
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // Another module of the process may own the name: take the next free one.
    while (GetClassInfoExW(module, g_class_name, &existing) && std::wcslen(g_class_name) < 255)
        wcscat_s(g_class_name, 256, L"0");
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // CS_DBLCLKS makes the system send the double-click messages that handle maps below.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = native_window::window_proc;
    wc.hInstance = module;
    // The arrow is shown while WM_SETCURSOR is left to DefWindowProc, which happens until the
    // pointer is tracked.
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = g_class_name;
    RegisterClassExW(&wc);
    g_class_registered = true;
}

std::int32_t screen_dpi(int index) {
    HDC dc = GetDC(nullptr);
    const int v = GetDeviceCaps(dc, index);
    ReleaseDC(nullptr, dc);
    // Falls back to 96 when the device reports no positive value.
    return v > 0 ? v : 96;
}

}  // namespace

const wchar_t* window_class_name() {
    return g_class_name;
}

const dpi_functions& get_dpi_functions() {
    // Built once on first use. Any entry is null when User32 lacks that export, so each caller
    // tests its entry before calling.
    static const dpi_functions table = [] {
        dpi_functions f;
        if (HMODULE user32 = LoadLibraryW(L"User32.dll")) {
            auto get = [&](const char* name) {
                return reinterpret_cast<void*>(GetProcAddress(user32, name));
            };
            f.get_thread_context =
                reinterpret_cast<dpi_functions::get_thread_context_fn>(get("GetThreadDpiAwarenessContext"));
            f.set_thread_context =
                reinterpret_cast<dpi_functions::set_thread_context_fn>(get("SetThreadDpiAwarenessContext"));
            f.get_dpi_for_window =
                reinterpret_cast<dpi_functions::get_dpi_for_window_fn>(get("GetDpiForWindow"));
            f.contexts_equal =
                reinterpret_cast<dpi_functions::contexts_equal_fn>(get("AreDpiAwarenessContextsEqual"));
        }
        return f;
    }();
    return table;
}

// Uses the window's own DPI when the system can report it; otherwise the screen's horizontal DPI.
std::int32_t window_dpi(HWND hwnd) {
    const dpi_functions& f = get_dpi_functions();
    if (f.get_dpi_for_window && hwnd) {
        const UINT dpi = f.get_dpi_for_window(hwnd);
        if (dpi > 0) return std::int32_t(dpi);
    }
    return screen_dpi(LOGPIXELSX);
}

native_window::native_window() = default;

native_window::~native_window() {
    destroy();
}

// Safe to call again: every handle and flag is reset, so a second call finds nothing left to
// release.
void native_window::destroy() {
    if (drop_target_) {
        drop_target_->revoke();
        drop_target_->Release();
        drop_target_ = nullptr;
    }
    if (session_registered_ && hwnd) WTSUnRegisterSessionNotification(hwnd);
    session_registered_ = false;
    // DestroyWindow runs only for a window created with an owning toolkit window. A disabled owner
    // is re-enabled and focused first.
    if (owner_window && hwnd) {
        if (owner_hwnd && owner_hwnd != GetDesktopWindow()) {
            EnableWindow(owner_hwnd, TRUE);
            SetFocus(owner_hwnd);
        }
        // Cleared before DestroyWindow, so messages sent during destruction go to DefWindowProc
        // instead of this object.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }
    hwnd = nullptr;
    if (background_brush) DeleteObject(background_brush);
    background_brush = nullptr;
    // The HWND's system timers end with the window; only the bookkeeping is dropped here.
    timers.clear();
}

void native_window::create(native_window* owner, window* owning, const rect& r, std::uint16_t flags) {
    owner_window = owning;
    register_class();
    // A child window takes WS_CHILD and ignores every other style flag.
    if (flags & wf_child) {
        style = WS_CHILD;
    } else {
        if (flags & wf_popup) {
            // The custom frame keeps the overlapped style, and WM_NCCALCSIZE and WM_NCHITTEST
            // replace its frame. The resizable flag decides whether the edges hit-test as borders.
            if (flags & wf_custom_frame) {
                custom_frame = true;
                style = WS_OVERLAPPEDWINDOW;
                custom_frame_resizable = (flags & wf_resizable) != 0;
            } else {
                style = WS_POPUP;
            }
        } else {
            style = (flags & wf_no_sysmenu) ? WS_CAPTION : (WS_CAPTION | WS_SYSMENU);
        }
        if (flags & wf_minimize_box) style |= WS_MINIMIZEBOX;
        if (flags & wf_maximize_box) style |= WS_MAXIMIZEBOX;
        if (flags & wf_resizable) style |= WS_THICKFRAME;
        if (flags & wf_topmost) ex_style |= WS_EX_TOPMOST;
        if (flags & wf_dialog_frame) ex_style |= WS_EX_DLGMODALFRAME;
    }
    style |= WS_CLIPCHILDREN;

    dpi_x = screen_dpi(LOGPIXELSX);
    dpi_y = screen_dpi(LOGPIXELSY);
    // The client size is converted at screen DPI and grown to an outer size for standard frames. A
    // restored custom frame has no non-client area, so its outer size is the client size.
    RECT outer{0, 0, dips_to_pixels(r.width, dpi_x), dips_to_pixels(r.height, dpi_y)};
    if (!custom_frame) AdjustWindowRectEx(&outer, style, FALSE, ex_style);

    owner_hwnd = owner ? owner->hwnd : nullptr;
    const dpi_functions& dpi = get_dpi_functions();
    // The thread is made per-monitor aware only around CreateWindowExW, so the window is created
    // with that awareness. The previous context is restored when it could be read.
    DPI_AWARENESS_CONTEXT saved = dpi.get_thread_context ? dpi.get_thread_context() : nullptr;
    if (dpi.set_thread_context) dpi.set_thread_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    hwnd = CreateWindowExW(ex_style, g_class_name, L"", style, dips_to_pixels(r.x, dpi_x),
                           dips_to_pixels(r.y, dpi_y), outer.right - outer.left, outer.bottom - outer.top,
                           owner_hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (dpi.set_thread_context && saved) dpi.set_thread_context(saved);
    // On failure hwnd stays null while owner_window is already set.
    if (!hwnd) throw tw_exception(tw_error::native_window);

    // The window can land on a monitor whose DPI differs from the screen DPI. It is then resized
    // to the same DIP size and repositioned at the actual DPI.
    const std::int32_t actual = window_dpi(hwnd);
    if (actual != dpi_x || actual != dpi_y) {
        dpi_x = dpi_y = actual;
        resize_for_dpi(r.width, r.height, SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER,
                       dips_to_pixels(r.x, actual), dips_to_pixels(r.y, actual));
    }
    // Stored only now, so messages during creation and the DPI resize above are handled by
    // DefWindowProc.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    session_registered_ = WTSRegisterSessionNotification(hwnd, NOTIFY_FOR_THIS_SESSION) != FALSE;
    // The drop target is created once and kept across create calls; destroy releases it.
    if (!drop_target_) drop_target_ = new native_drop_target;
    drop_target_->register_for(*this, hwnd);
    client_rect = get_client_rect();
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    // Position in screen pixels, size in DIPs.
    restore_rect = rect(wr.left, wr.top, pixels_to_dips(wr.right - wr.left, dpi_x),
                        pixels_to_dips(wr.bottom - wr.top, dpi_y));
    // Magenta marks "no background": WM_ERASEBKGND leaves erasing to DefWindowProc while the brush
    // keeps that colour.
    background_brush = CreateSolidBrush(RGB(255, 0, 255));
    // Frame change forces a WM_NCCALCSIZE, so the custom frame takes effect at once.
    if (custom_frame) SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE);
}

// After a DPI change the client size is kept in DIPs: the frame is added
// again at the new DPI, so a standard-frame window keeps its client area.
void native_window::resize_for_dpi(std::int32_t width_dips, std::int32_t height_dips, UINT flags, int x,
                                   int y) {
    RECT outer{0, 0, dips_to_pixels(width_dips, dpi_x), dips_to_pixels(height_dips, dpi_y)};
    if (!custom_frame) AdjustWindowRectEx(&outer, style, FALSE, ex_style);
    SetWindowPos(hwnd, nullptr, x, y, outer.right - outer.left, outer.bottom - outer.top, flags);
}

void native_window::set_title(std::string_view utf8) {
    // The UTF-8 title is kept even without a window; it is converted only when there is an HWND to
    // receive it.
    title.assign(utf8.data(), utf8.size());
    if (hwnd) SetWindowTextW(hwnd, to_utf16(utf8).c_str());
}

void native_window::set_rect(const rect& r) {
    if (!hwnd) return;
    RECT outer{0, 0, dips_to_pixels(r.width, dpi_x), dips_to_pixels(r.height, dpi_y)};
    if (!custom_frame) AdjustWindowRectEx(&outer, style, FALSE, ex_style);
    maximized = false;
    // r's position goes to SetWindowPos unconverted while its size is converted from DIPs.
    // WM_DPICHANGED uses this position instead of the suggested one while the call runs. A request
    // of (0,0) reads as no request.
    requested_position = {r.x, r.y};
    std::int32_t before = dpi_x;
    SetWindowPos(hwnd, nullptr, r.x, r.y, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
    // A move onto a monitor of another DPI changes the DPI inside the call.
    for (int guard = 0; guard < 4 && dpi_x != before; ++guard) {
        // Each pass can move the window across another DPI boundary, so the resize repeats at most
        // four times.
        before = dpi_x;
        resize_for_dpi(r.width, r.height, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE, 0, 0);
    }
    requested_position = {0, 0};
}

// Returns each side's frame thickness as a positive number. A restored custom frame reports zero
// on every side.
RECT native_window::frame_insets() const {
    RECT in{0, 0, 0, 0};
    if (!custom_frame) {
        // For a zero rect, AdjustWindowRectEx gives negative left and top values, so those two are
        // negated.
        AdjustWindowRectEx(&in, style, FALSE, ex_style);
        in = {-in.left, -in.top, in.right, in.bottom};
    } else if (maximized) {
        const int pad = GetSystemMetrics(SM_CXPADDEDBORDER);
        const int fx = pad + GetSystemMetrics(SM_CXFRAME), fy = pad + GetSystemMetrics(SM_CYFRAME);
        in = {fx, fy, fx, fy};
    }
    return in;
}

rect native_window::get_client_rect() const {
    RECT wr{};
    // Without a window, the last cached client rect is returned.
    if (!hwnd || !GetWindowRect(hwnd, &wr)) return client_rect;
    const RECT in = frame_insets();
    const int w = (wr.right - wr.left) - in.left - in.right;
    const int h = (wr.bottom - wr.top) - in.top - in.bottom;
    // Position in screen pixels, size in DIPs, like restore_rect.
    return rect(wr.left + in.left, wr.top + in.top, pixels_to_dips(w, dpi_x), pixels_to_dips(h, dpi_y));
}

point native_window::convert_point(point p, bool to_dips) const {
    if (to_dips) return {pixels_to_dips(p.x, dpi_x), pixels_to_dips(p.y, dpi_y)};
    return {dips_to_pixels(p.x, dpi_x), dips_to_pixels(p.y, dpi_y)};
}

void native_window::center() {
    if (!hwnd) return;
    const rect client = get_client_rect();
    const int cw = dips_to_pixels(client.width, dpi_x), ch = dips_to_pixels(client.height, dpi_y);
    RECT ref{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner_hwnd && owner_hwnd != GetDesktopWindow()) GetWindowRect(owner_hwnd, &ref);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromWindow(owner_hwnd ? owner_hwnd : hwnd, MONITOR_DEFAULTTONEAREST), &mi);
    RECT outer{0, 0, cw, ch};
    if (!custom_frame) AdjustWindowRectEx(&outer, style, FALSE, ex_style);
    const int ow = outer.right - outer.left, oh = outer.bottom - outer.top;
    // The client size, not the outer size, is centred. A 800-pixel client on a 1920-pixel screen
    // gives x = 560.
    int x = ref.left + ((ref.right - ref.left) - cw) / 2;
    int y = ref.top + ((ref.bottom - ref.top) - ch) / 2;
    if (x + ow > mi.rcWork.right) x = mi.rcWork.right - ow;
    if (y + oh > mi.rcWork.bottom) y = mi.rcWork.bottom - oh;
    // The left and top clamps run last, so a window larger than the work area keeps its top-left
    // corner one pixel inside it.
    if (x < mi.rcWork.left) x = mi.rcWork.left + 1;
    if (y < mi.rcWork.top) y = mi.rcWork.top + 1;
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

void native_window::record_restore() {
    // While the flag is set, only the flag is cleared, so maximized geometry is never stored as
    // the restore rect.
    if (maximized) {
        maximized = false;
        return;
    }
    client_rect = get_client_rect();
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    // The restore size never falls below min_size.
    restore_rect = rect(wr.left, wr.top, std::max(pixels_to_dips(wr.right - wr.left, dpi_x), min_size.width),
                        std::max(pixels_to_dips(wr.bottom - wr.top, dpi_y), min_size.height));
}

void native_window::start_timer(widget* owner, std::int32_t key, std::uint32_t interval_ms, bool one_shot) {
    // A second start for the same owner and key is ignored and keeps the first interval.
    if (has_timer(owner, key)) return;
    // Ids start at 1 and only grow. Without an HWND the entry is recorded but no system timer
    // runs.
    const std::uint32_t id = ++last_timer_id;
    timers[id] = timer_entry{key, owner, one_shot};
    if (hwnd) SetTimer(hwnd, id, interval_ms, nullptr);
}

bool native_window::has_timer(widget* owner, std::int32_t key) const {
    for (const auto& [id, t] : timers)
        if (t.owner == owner && t.key == key) return true;
    return false;
}

// Erases the first match; start_timer keeps at most one per owner and key.
void native_window::kill_timer(widget* owner, std::int32_t key) {
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->second.owner == owner && it->second.key == key) {
            if (hwnd) KillTimer(hwnd, it->first);
            timers.erase(it);
            return;
        }
    }
}

void native_window::on_timer(UINT_PTR id) {
    // The reserved ids are checked in both their full-width and their 32-bit form.
    if (id == UINT_PTR(-1) || id == UINT_PTR(std::uint32_t(-1))) {
        owner_window->tooltip_tick();
        return;
    }
    if (id == UINT_PTR(-2) || id == UINT_PTR(std::uint32_t(-2))) {
        owner_window->animation_tick();
        return;
    }
    auto it = timers.find(std::uint32_t(id));
    if (it == timers.end()) return;
    // Copied because kill_timer erases the map entry it refers to.
    const timer_entry entry = it->second;
    // A one-shot timer is gone before its handler runs, which may start it again.
    if (entry.one_shot) kill_timer(entry.owner, entry.key);
    // The key goes out sign-extended as the event's data.
    event_registry::instance().raise(entry.owner, event_id::timer, 2, 1,
                                     std::uintptr_t(std::intptr_t(entry.key)), 0);
}

LRESULT native_window::on_close() {
    window& w = *owner_window;
    // A modal window can be vetoed by a close_request handler. Otherwise its owner is re-enabled
    // and the window is hidden.
    if (modal) {
        if (event_registry::instance().raise(&w, event_id::close_request)) return 1;
        modal = false;
        if (owner_hwnd && owner_hwnd != GetDesktopWindow()) {
            EnableWindow(owner_hwnd, TRUE);
            SetFocus(owner_hwnd);
        }
        if (!IsWindowVisible(hwnd)) return 1;
    } else {
        shown = false;
    }
    ShowWindow(hwnd, SW_HIDE);
    // Returns without calling DefWindowProc, so closing hides the window and never destroys it.
    return 1;
}

// A custom frame has no non-client area while restored; maximised, the
// caption gives way to a border as thick as the bottom one. Beside an
// auto-hide taskbar one pixel row stays free so the taskbar can be reached.
LRESULT native_window::on_nccalcsize(NCCALCSIZE_PARAMS* params) {
    // rgrc[0] is saved first because DefWindowProc overwrites it with the standard client rect.
    const RECT proposed = params->rgrc[0];
    DefWindowProcW(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(params));
    RECT client = params->rgrc[0];
    if (!maximized) {
        client = proposed;
    } else {
        // The top border is set equal to the bottom one, dropping the caption. With a proposed
        // bottom of 1088 and a default client bottom of 1080, top becomes proposed.top + 8.
        client.top = proposed.top + (proposed.bottom - client.bottom);
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        // Only a maximized client that exactly covers a monitor at the origin is trimmed, and only
        // for the first auto-hide bar found in edge order.
        if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &mi) &&
            EqualRect(&client, &mi.rcMonitor) && mi.rcMonitor.left == 0 && mi.rcMonitor.top == 0) {
            const UINT edges[4] = {ABE_BOTTOM, ABE_LEFT, ABE_TOP, ABE_RIGHT};
            for (UINT edge : edges) {
                APPBARDATA abd{};
                abd.cbSize = sizeof(abd);
                abd.uEdge = edge;
                if (!SHAppBarMessage(ABM_GETAUTOHIDEBAR, &abd)) continue;
                if (edge == ABE_BOTTOM) client.bottom -= 1;
                if (edge == ABE_LEFT) client.left += 1;
                if (edge == ABE_TOP) client.top += 1;
                if (edge == ABE_RIGHT) client.right -= 1;
                break;
            }
        }
    }
    params->rgrc[0] = client;
    return 0;
}

LRESULT native_window::on_nchittest(LPARAM lparam) {
    const int bx = GetSystemMetrics(SM_CXPADDEDBORDER) + GetSystemMetrics(SM_CXFRAME);
    const int by = GetSystemMetrics(SM_CXPADDEDBORDER) + GetSystemMetrics(SM_CYFRAME);
    // Without frame metrics there is no border to test, so the system decides.
    if (bx == 0 || by == 0) return DefWindowProcW(hwnd, WM_NCHITTEST, 0, lparam);
    RECT wr{};
    // Returns HTNOWHERE when the window rect cannot be read.
    if (!GetWindowRect(hwnd, &wr)) return 0;
    const int dx = GET_X_LPARAM(lparam) - wr.left, dy = GET_Y_LPARAM(lparam) - wr.top;
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    // Corners are tested before edges, so the corner squares win.
    if (custom_frame_resizable) {
        if (dx < bx && dy < by) return HTTOPLEFT;
        if (dx > w - bx && dy < by) return HTTOPRIGHT;
        if (dx > w - bx && dy > h - by) return HTBOTTOMRIGHT;
        if (dx < bx) return dy > h - by ? HTBOTTOMLEFT : HTLEFT;
        if (dy < by) return HTTOP;
        if (dx > w - bx) return HTRIGHT;
        if (dy > h - by) return HTBOTTOM;
    }
    POINT client{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ScreenToClient(hwnd, &client);
    widget* hit = owner_window->hit_test({pixels_to_dips(client.x, dpi_x), pixels_to_dips(client.y, dpi_y)});
    while (hit && !hit->is_enabled(true)) hit = hit->parent();
    return hit && hit == owner_window->caption_widget ? HTCAPTION : HTCLIENT;
}

LRESULT CALLBACK native_window::window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<native_window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Covers messages before create stores the pointer and after destroy clears it.
    if (!self || !self->owner_window) return DefWindowProcW(hwnd, msg, wparam, lparam);
    return self->handle(msg, wparam, lparam);
}

LRESULT native_window::handle(UINT msg, WPARAM wparam, LPARAM lparam) {
    window& w = *owner_window;
    // Events here carry one data value and a zero second value.
    auto dispatch = [&](event_id code, std::uintptr_t data = 0) { w.dispatch(code, data, 0); };
    switch (msg) {
        case WM_MOVE:
            return 0;
        case WM_SIZE: {
            // SIZE_RESTORED records the restore geometry; maximizing only sets the flag.
            if (wparam == SIZE_MAXIMIZED) maximized = true;
            if (wparam == SIZE_RESTORED) record_restore();
            const int px = LOWORD(lparam), py = HIWORD(lparam);
            // The renderer is resized only once the toolkit window is created and has one.
            if (w.is_created() && w.get_renderer()) w.get_renderer()->resize(dpi_x, dpi_y, px, py);
            // The size goes out as a pointer to this stack array, valid only during the dispatch.
            const std::int32_t size_dips[2] = {pixels_to_dips(px, dpi_x), pixels_to_dips(py, dpi_y)};
            dispatch(event_id::resized, reinterpret_cast<std::uintptr_t>(size_dips));
            return 0;
        }
        case WM_SETFOCUS:
            dispatch(event_id::focus_gained);
            return 0;
        case WM_KILLFOCUS:
            dispatch(event_id::focus_lost);
            return 0;
        case WM_PAINT: {
            RECT update{};
            if (GetUpdateRect(hwnd, &update, FALSE) && !IsRectEmpty(&update)) {
                w.paint_update(update);
            }
            // The whole window is validated, so WM_PAINT does not repeat for parts not painted.
            ValidateRect(hwnd, nullptr);
            return 0;
        }
        case WM_CLOSE:
            return on_close();
        case WM_ERASEBKGND: {
            LOGBRUSH lb{};
            if (!background_brush || !GetObjectW(background_brush, sizeof(lb), &lb) ||
                lb.lbColor == RGB(255, 0, 255))
                return DefWindowProcW(hwnd, msg, wparam, lparam);
            RECT rc{};
            GetClientRect(hwnd, &rc);
            FillRect(reinterpret_cast<HDC>(wparam), &rc, background_brush);
            return 1;
        }
        case WM_SETCURSOR:
            // Once the pointer is tracked, the cursor is left to the toolkit; returning 0 keeps
            // the system from resetting it.
            if (!pointer_tracked) return DefWindowProcW(hwnd, msg, wparam, lparam);
            return 0;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
            const RECT in = frame_insets();
            const int fw = in.left + in.right, fh = in.top + in.bottom;
            // min_size and max_size are widened by the frame insets and passed through a DIP round
            // trip, so the limits match sizes the toolkit can express.
            auto round_trip = [](int v, int dpi) { return dips_to_pixels(pixels_to_dips(v, dpi), dpi); };
            info->ptMinTrackSize = {round_trip(min_size.width + fw, dpi_x),
                                    round_trip(min_size.height + fh, dpi_y)};
            info->ptMaxTrackSize = {round_trip(max_size.width + fw, dpi_x),
                                    round_trip(max_size.height + fh, dpi_y)};
            if (maximized) record_restore();
            return 0;
        }
        case WM_NCCALCSIZE:
            // Only the form with NCCALCSIZE_PARAMS is handled; the other form falls through to
            // DefWindowProc.
            if (custom_frame && wparam) return on_nccalcsize(reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam));
            break;
        case WM_NCHITTEST:
            if (custom_frame) return on_nchittest(lparam);
            break;
        case WM_NCACTIVATE:
            // An lparam of -1 keeps DefWindowProc from repainting the non-client area, which a
            // custom frame does not use.
            return DefWindowProcW(hwnd, msg, wparam, custom_frame ? -1 : lparam);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            dispatch(event_id::key_down, wparam);
            // Both raw values go out by pointer to this array, valid only during the dispatch.
            const std::uint32_t raw[2] = {std::uint32_t(wparam), std::uint32_t(lparam)};
            dispatch(event_id::key_down_raw, reinterpret_cast<std::uintptr_t>(raw));
            return 0;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
            dispatch(event_id::key_up, wparam);
            return 0;
        case WM_CHAR:
            dispatch(event_id::char_input, wparam);
            return 0;
        case WM_INPUTLANGCHANGE:
        case WM_IME_STARTCOMPOSITION:
        case WM_IME_ENDCOMPOSITION:
        case WM_IME_COMPOSITION:
            // Messages ime_context takes return 0. Declined ones, including every
            // WM_INPUTLANGCHANGE, continue to DefWindowProc.
            if (w.ime() && w.ime()->handle_message(msg, wparam, lparam)) return 0;
            break;
        case WM_IME_SETCONTEXT:
            // The system composition window is switched off, because the focused widget draws the
            // text it reads from ime_context.
            return DefWindowProcW(hwnd, msg, wparam, lparam & ~LPARAM(ISC_SHOWUICOMPOSITIONWINDOW));
        case WM_COMMAND:
            return 0;
        case WM_TIMER:
            on_timer(wparam);
            return 0;
        case WM_MENUCHAR:
            return LOWORD(wparam) == 0x20 ? 0 : 0x10000;
        case WM_MOUSEMOVE: {
            // The DPI is read on each move, so pointer conversion follows the window across
            // monitors.
            const std::int32_t dpi = window_dpi(hwnd);
            set_pointer_dpi(dpi, dpi);
            // The first move only starts leave tracking and is not dispatched.
            if (!pointer_tracked) {
                pointer_tracked = true;
                TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd, HOVER_DEFAULT};
                TrackMouseEvent(&tme);
                return 1;
            }
            dispatch(event_id::mouse_move);
            return 0;
        }
        case WM_MOUSELEAVE:
            // Clearing the flag makes the next move start tracking again.
            pointer_tracked = false;
            dispatch(event_id::mouse_leave);
            return 0;
        case WM_LBUTTONDOWN:
            // Button data: 0 left, 1 middle, 2 right, 3 and 4 the extra buttons.
            dispatch(event_id::mouse_down, 0);
            return 0;
        case WM_LBUTTONUP:
            dispatch(event_id::mouse_up, 0);
            return 0;
        case WM_RBUTTONDOWN:
            dispatch(event_id::mouse_down, 2);
            return 0;
        case WM_RBUTTONUP:
            dispatch(event_id::mouse_up, 2);
            return 0;
        case WM_MBUTTONDOWN:
            dispatch(event_id::mouse_down, 1);
            return 0;
        case WM_MBUTTONUP:
            dispatch(event_id::mouse_up, 1);
            return 0;
        case WM_XBUTTONDOWN:
        case WM_XBUTTONUP: {
            const int b = HIWORD(wparam);
            if (b == 1 || b == 2)
                dispatch(msg == WM_XBUTTONDOWN ? event_id::mouse_down : event_id::mouse_up, b == 1 ? 3 : 4);
            return 0;
        }
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK: {
            const std::uintptr_t button = msg == WM_LBUTTONDBLCLK ? 0 : msg == WM_RBUTTONDBLCLK ? 2 : 1;
            // A window that does not want double clicks sees a second mouse_down instead.
            dispatch(w.wants_double_click() ? event_id::double_click : event_id::mouse_down, button);
            return 0;
        }
        case WM_MOUSEWHEEL: {
            // The delta is halved, so one 120-unit notch gives 60. It goes out as a pointer to a
            // stack double.
            const double delta = double(short(HIWORD(wparam))) * 0.5;
            dispatch(event_id::mouse_wheel, reinterpret_cast<std::uintptr_t>(&delta));
            return 0;
        }
        case WM_WTSSESSION_CHANGE:
            if (wparam == WTS_SESSION_LOCK) dispatch(event_id::session_locked);
            if (wparam == WTS_SESSION_UNLOCK) dispatch(event_id::session_unlocked);
            return 0;
        case WM_DPICHANGED: {
            // Both axes take the new DPI from the low word of wparam.
            dpi_x = dpi_y = std::int32_t(LOWORD(wparam));
            const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
            // During set_rect the requested position wins over the system's suggestion.
            const int x =
                (requested_position.x || requested_position.y) ? requested_position.x : suggested->left;
            const int y =
                (requested_position.x || requested_position.y) ? requested_position.y : suggested->top;
            SetWindowPos(hwnd, nullptr, x, y, suggested->right - suggested->left,
                         suggested->bottom - suggested->top,
                         SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
            RECT rc{};
            GetClientRect(hwnd, &rc);
            const std::int32_t size_px[2] = {rc.right, rc.bottom};
            const std::int32_t dpi[2] = {dpi_x, dpi_y};
            // The client size in pixels and the DPI pair both go out as pointers to stack arrays.
            w.dispatch(event_id::dpi_changed, reinterpret_cast<std::uintptr_t>(size_px),
                       reinterpret_cast<std::uint64_t>(dpi));
            // A maximized custom frame is restored and maximized again so its frame is recomputed.
            // The flag is set before each step because on_nccalcsize and frame_insets read it
            // while those messages run.
            if (custom_frame && maximized) {
                maximized = false;
                SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
                maximized = true;
                SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            }
            return 0;
        }
        case WM_USER:
            // lparam is passed first and wparam second.
            w.on_user_message(lparam, wparam);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace twsdk::ui
