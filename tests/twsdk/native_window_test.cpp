/*
 * Exercises the native window wrapper through real Win32 calls: the class name, style and title of
 * a plainly created window, `set_rect` and `center`, and the resize, DPI, timer, close and
 * hit-test messages it answers. Each test creates its own window, which starts hidden, and checks
 * the result through the window handle (`nw.hwnd`) and the toolkit side (root widget bounds,
 * renderer scale, recorded events). Geometry is checked in both units: pixels from the system
 * calls and DIPs from the wrapper, converted with the same `dips_to_pixels` and `pixels_to_dips`
 * helpers the wrapper is compared against.
 */
#include "twsdk/ui/platform/native_window.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

TEST(NativeWindow, ClassAndGeometry) {
    window win;
    win.create("geometry", rect(0, 0, 400, 300), 0);
    native_window& nw = win.native();
    // `rfind` at position 0 tests for a prefix, so the class name may carry more after it.
    EXPECT_EQ(std::wstring(window_class_name()).rfind(L"TWSDK_WINDOW_CLASS", 0), 0u);
    const LONG style = GetWindowLongW(nw.hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    // Flags 0 ask for no resizable frame.
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(IsWindowVisible(nw.hwnd)) << "created hidden";
    wchar_t title[64] = {};
    GetWindowTextW(nw.hwnd, title, 64);
    EXPECT_STREQ(title, L"geometry");

    // set_rect: position in pixels, size in client DIPs.
    nw.set_rect(rect(30, 40, 200, 100));
    RECT client{};
    GetClientRect(nw.hwnd, &client);
    // The client area is checked in pixels against the requested DIP size scaled by the window's
    // own DPI on each axis.
    EXPECT_EQ(client.right, dips_to_pixels(200, nw.dpi_x));
    EXPECT_EQ(client.bottom, dips_to_pixels(100, nw.dpi_y));
    const rect cr = nw.get_client_rect();
    EXPECT_EQ(cr.width, 200);
    EXPECT_EQ(cr.height, 100);
    POINT origin{0, 0};
    ClientToScreen(nw.hwnd, &origin);
    // `get_client_rect` mixes units: its origin is the client's top-left in screen pixels, while
    // its size stays in DIPs.
    EXPECT_EQ(cr.x, origin.x);
    EXPECT_EQ(cr.y, origin.y);

    // Centred on the screen: the client size, not the outer size, is centred.
    nw.center();
    RECT wr{};
    GetWindowRect(nw.hwnd, &wr);
    // The outer left edge is compared with the centring of the client width alone, so the frame's
    // extra width is not part of the sum.
    EXPECT_EQ(wr.left, (GetSystemMetrics(SM_CXSCREEN) - client.right) / 2);
    nw.set_rect(rect(0, 0, 5000, 100));
    nw.center();
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromWindow(nw.hwnd, MONITOR_DEFAULTTONEAREST), &mi);
    GetWindowRect(nw.hwnd, &wr);
    // A window wider than the work area is expected one pixel inside the work area's left edge.
    EXPECT_EQ(wr.left, mi.rcWork.left + 1) << "wider than the work area";
}

TEST(NativeWindow, SizeAndDpiMessagesResizeTheRoot) {
    window win;
    win.create("sizes", rect(0, 0, 200, 100), 0);
    HWND hwnd = win.native().hwnd;
    recorder rec;
    rec.watch(&win, {event_id::resized, event_id::dpi_changed});

    SendMessageW(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    // A minimise carries a zero size, and the root takes it rather than keeping the last size.
    EXPECT_EQ(win.root().bounds(), rect(0, 0, 0, 0));
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100));
    EXPECT_EQ(win.root().bounds(), rect(0, 0, 200, 100));
    // The minimise counts as a resize too, so both WM_SIZE messages raise `resized`.
    EXPECT_EQ(rec.count(&win, event_id::resized), 2u);

    // A move to a 144-DPI monitor: the renderer and the root follow.
    RECT suggested{};
    GetWindowRect(hwnd, &suggested);
    // The suggested outer rectangle keeps the current frame thickness (outer size minus the 200 x
    // 100 client) around a 300 x 150 pixel client, which is 200 x 100 DIPs at 144 DPI.
    RECT grown{suggested.left, suggested.top, suggested.left + 300 + (suggested.right - suggested.left - 200),
               suggested.top + 150 + (suggested.bottom - suggested.top - 100)};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&grown));
    EXPECT_EQ(win.native().dpi_x, 144);
    // 144 / 96 gives a scale of 1.5.
    EXPECT_FLOAT_EQ(win.get_renderer()->scale_x, 1.5f);
    RECT client{};
    GetClientRect(hwnd, &client);
    // The root width is derived from the client area actually obtained, since the frame at the new
    // DPI may not match the suggestion exactly.
    EXPECT_EQ(win.root().bounds().width, pixels_to_dips(client.right, 144));
    EXPECT_EQ(rec.count(&win, event_id::dpi_changed), 1u);
}

// A one-shot timer is gone before its event is raised, so the handler can
// start it again under the same key.
TEST(NativeWindow, OneShotTimerCanRestartItself) {
    window win;
    win.create("timers", rect(0, 0, 50, 50), 0);
    widget& owner = win.root();
    int fired = 0;
    bool present_in_handler = true;
    event_registry::instance().connect(&owner, &owner, event_id::timer, [&](const event_info& e) {
        EXPECT_EQ(e.data, 7u);
        // Written on every firing, so after the loop it holds what the second firing saw.
        present_in_handler = win.native().has_timer(&owner, 7);
        // Only the first firing restarts the timer, so exactly two firings are expected and none
        // after.
        if (++fired == 1) win.native().start_timer(&owner, 7, 10, true);
    });
    win.native().start_timer(&owner, 7, 10, true);
    win.native().start_timer(&owner, 7, 10, true);  // same owner and key: nothing
    EXPECT_EQ(win.native().timers.size(), 1u);
    // Pumps in 10 ms slices, at most 100 times, stopping once both firings have arrived.
    for (int i = 0; i < 100 && fired < 2; ++i) pump(10);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(present_in_handler);
    EXPECT_TRUE(win.native().timers.empty());

    // The widget-level timer calls land in the same native timer table.
    owner.start_timer(3, 10);
    owner.kill_timer(3);
    EXPECT_TRUE(win.native().timers.empty());
}

TEST(NativeWindow, CloseHidesAndNeverDestroys) {
    window win;
    win.create("close", rect(0, 0, 50, 50), 0);
    HWND hwnd = win.native().hwnd;
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    // A return of 1 means the message was handled, not passed on to default destruction.
    EXPECT_EQ(SendMessageW(hwnd, WM_CLOSE, 0, 0), 1);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_FALSE(IsWindowVisible(hwnd));
}

// Custom frame: the outer band of a resizable window answers resize codes;
// inside, the caption widget drags the window.
TEST(NativeWindow, CustomFrameHitCodes) {
    window win;
    win.create("frame", rect(0, 0, 300, 200), wf_popup | wf_custom_frame | wf_resizable);
    widget caption;
    widget::create_child(win.root(), caption, rect(0, 0, 300, 30));
    win.caption_widget = &caption;
    HWND hwnd = win.native().hwnd;
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    RECT client{};
    GetClientRect(hwnd, &client);
    // With a custom frame the client area takes the whole outer width.
    EXPECT_EQ(client.right, wr.right - wr.left) << "no non-client area";
    // The resize band is the padded border plus the frame metric; the assertion keeps the band
    // cases from passing on a zero-width band.
    const int bx = GetSystemMetrics(SM_CXPADDEDBORDER) + GetSystemMetrics(SM_CXFRAME);
    const int by = GetSystemMetrics(SM_CXPADDEDBORDER) + GetSystemMetrics(SM_CYFRAME);
    ASSERT_GT(bx, 0);
    const struct {
        int dx, dy;
        LRESULT code;
    } cases[] = {
        {0, 0, HTTOPLEFT},
        {wr.right - wr.left - 1, 0, HTTOPRIGHT},
        {wr.right - wr.left - 1, wr.bottom - wr.top - 1, HTBOTTOMRIGHT},
        {0, wr.bottom - wr.top - 1, HTBOTTOMLEFT},
        {0, 100, HTLEFT},
        {150, 0, HTTOP},
        {150, bx + by + 10, HTCAPTION},
        {150, 150, HTCLIENT},
    };
    // Points go in screen coordinates, offset from the outer top-left; MAKELPARAM packs x in the
    // low word and y in the high word.
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(wr.left + c.dx, wr.top + c.dy)), c.code)
            << c.dx << "," << c.dy;
}

}  // namespace
