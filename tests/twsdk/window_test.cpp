/*
 * Checks how a window routes input, focus, painting and modal runs through its tree of widgets.
 * Each test builds a window with window::create and attaches children with widget::create_child.
 * It then drives the window with dispatch, raw Win32 messages, paint_update or thread timers. The
 * outcome is read back from a recorder watching chosen senders and event ids, from focus() and
 * hover(), or from the system's update region and cursor. window::captured and
 * window::tooltip_factory are shared by every window, so the tests that set them reset them before
 * they end.
 */
#include "twsdk/ui/platform/window.h"

#include <gtest/gtest.h>

#include <memory>

#include "twsdk/ui/platform/cursors.h"
#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

// root (300 x 200)
//   panel P (10, 10, 100, 100), takes bubbled mouse events
//     label L (10, 10, 30, 30)     no handlers
//     button B (50, 10, 30, 30)
//     disabled D (10, 50, 30, 30)
//     hidden H (50, 50, 30, 30)
//   O1 (150, 10, 50, 50), O2 (170, 30, 50, 50): overlapping, O2 added later
struct routed : ::testing::Test {
    // gtest builds a new fixture for each test, so every test starts from this freshly created
    // tree.
    window win;
    widget panel, label, button, disabled, hidden, o1, o2;

    void SetUp() override {
        win.create("routing", rect(40, 40, 300, 200), 0);
        widget& root = win.root();
        // Boxes are relative to the parent: the panel sits at (10, 10) in the root, so the label
        // covers window points 20..49 on both axes.
        widget::create_child(root, panel, rect(10, 10, 100, 100));
        widget::create_child(panel, label, rect(10, 10, 30, 30));
        widget::create_child(panel, button, rect(50, 10, 30, 30));
        widget::create_child(panel, disabled, rect(10, 50, 30, 30));
        widget::create_child(panel, hidden, rect(50, 50, 30, 30));
        widget::create_child(root, o1, rect(150, 10, 50, 50));
        // Created after o1 so it wins their overlap: (180, 40) lies in o1 (150..199, 10..59) and
        // in o2 (170..219, 30..79), and the table expects o2.
        widget::create_child(root, o2, rect(170, 30, 50, 50));
        // Makes the panel the receiver of presses bubbled up from children that have no handlers,
        // such as the label.
        panel.takes_bubbled_mouse = true;
        disabled.set_enabled(false);
        hidden.set_visible(false);
    }
    // captured is static and shared by every window; left set, it would send every later hit test
    // to that one widget.
    void TearDown() override { window::captured = nullptr; }
};

TEST_F(routed, HitTestTable) {
    const struct {
        point p;
        widget* expected;
    } cases[] = {
        {{5, 5}, &win.root()}, {{15, 15}, &panel},   {{25, 25}, &label}, {{65, 25}, &button},
        {{25, 65}, &disabled}, {{65, 65}, &panel},   {{155, 15}, &o1},   {{180, 40}, &o2},
        {{109, 109}, &panel},  {{110, 110}, &win.root()}, {{-1, 5}, nullptr}, {{300, 5}, nullptr},
    };
    // Edges are half-open: the panel spans window points 10..109, so (109, 109) is still the panel
    // and (110, 110) is the root, and (300, 5) is just past the 300-wide root. (65, 65) falls in
    // the hidden child's box (panel-local 55, 55 against 50..79), yet the panel is returned, while
    // the disabled child at (25, 65) is still hit.
    for (const auto& c : cases) EXPECT_EQ(win.hit_test(c.p), c.expected) << c.p.x << "," << c.p.y;

    win.root().set_visible(false);
    // A hidden root hides the whole tree, so nothing is hit even inside the window.
    EXPECT_EQ(win.hit_test({5, 5}), nullptr);
    win.root().set_visible(true);
    window::captured = &o1;
    // By geometry (25, 25) would be the label; the capture overrides that.
    EXPECT_EQ(win.hit_test({25, 25}), &o1) << "the capture takes every point";
}

TEST_F(routed, MouseDownRoutingTable) {
    // Who receives a press at each point, besides the window (which always does).
    const struct {
        point p;
        widget* receiver;  // null: no widget
        widget* focus_after;
    } cases[] = {
        {{25, 25}, &panel, &label},  // no handler on the label: bubbles to the panel
        {{65, 25}, &button, &button},
        {{25, 65}, nullptr, &button},  // disabled: nobody, the focus stays
        {{65, 65}, &panel, &panel},   // hidden child: the panel itself
        {{5, 5}, nullptr, &win.root()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        recorder rec;
        rec.watch(&win, {event_id::mouse_down});
        // The label is not watched, so a press that bubbles from it shows up only as the panel's
        // record.
        for (widget* w : {&panel, &button, &disabled, &o1})
            rec.watch(w, {event_id::mouse_down});
        pointer_to(win, c.p.x, c.p.y);
        win.dispatch(event_id::mouse_down, 2, 0);
        ASSERT_FALSE(rec.events.empty());
        // The window's record comes last, after the receiving widget's, and carries the data value
        // passed to dispatch.
        EXPECT_EQ(rec.events.back().sender, &win);
        EXPECT_EQ(rec.events.back().data, 2u);
        // Two records when a widget receives the press, one when only the window does.
        EXPECT_EQ(rec.events.size(), c.receiver ? 2u : 1u);
        if (c.receiver) {
            EXPECT_EQ(rec.events.front().sender, c.receiver);
        }
        // The cases share one fixture, so their order matters: the press on the disabled child
        // leaves the button focused by the case before it. Focus goes to the widget under the
        // pointer, here the label, not to the panel that receives the bubbled press.
        EXPECT_EQ(win.focus(), c.focus_after);
        // Releasing each press keeps a held button from carrying into the next case.
        win.dispatch(event_id::mouse_up, 2, 0);
    }
}

TEST_F(routed, CaptureTakesPointerEventsUntilItsWidgetDies) {
    // Held by a unique_ptr so it can be destroyed mid-test while it still has the capture.
    auto holder = std::make_unique<widget>();
    widget::create_child(win.root(), *holder, rect(250, 150, 10, 10));
    window::captured = holder.get();
    recorder rec;
    rec.watch(holder.get(), {event_id::mouse_move, event_id::mouse_down});
    rec.watch(&win, {event_id::mouse_move, event_id::mouse_down});
    rec.watch(&button, {event_id::mouse_down});
    // (65, 25) is over the button, far from the holder at (250, 150), so only the capture explains
    // the holder receiving these events.
    pointer_to(win, 65, 25);
    win.dispatch(event_id::mouse_move, 0, 0);
    win.dispatch(event_id::mouse_down, 0, 0);
    EXPECT_EQ(rec.ids_of(holder.get()), (std::vector<event_id>{event_id::mouse_move, event_id::mouse_down}));
    EXPECT_TRUE(rec.ids_of(&win).empty()) << "the captured widget alone";

    holder.reset();
    // Destroying the captured widget clears window::captured, and the next press at the same point
    // reaches the button by hit test.
    EXPECT_EQ(window::captured, nullptr);
    win.dispatch(event_id::mouse_down, 0, 0);
    EXPECT_EQ(rec.count(&button, event_id::mouse_down), 1u);
}

TEST_F(routed, HoverEnterAndLeave) {
    recorder rec;
    rec.watch(&button, {event_id::mouse_enter, event_id::mouse_leave, event_id::mouse_move});
    rec.watch(&panel, {event_id::mouse_enter, event_id::mouse_leave});
    pointer_to(win, 65, 25);
    win.dispatch(event_id::mouse_move, 0, 0);
    // A second move over the same widget raises mouse_move but no second enter.
    win.dispatch(event_id::mouse_move, 0, 0);
    pointer_to(win, 25, 65);  // the disabled widget: its panel is hovered
    win.dispatch(event_id::mouse_move, 0, 0);
    // Hover passes over the disabled child that hit_test returns and lands on its panel. The
    // button gets its leave here. The panel gets its first enter only now, because hovering its
    // child did not count as entering it.
    EXPECT_EQ(win.hover(), &panel);
    win.dispatch(event_id::mouse_leave, 0, 0);
    // A mouse_leave sent to the window clears the hover and gives the panel its leave.
    EXPECT_EQ(win.hover(), nullptr);
    EXPECT_EQ(rec.ids_of(&button), (std::vector<event_id>{event_id::mouse_enter, event_id::mouse_move,
                                                          event_id::mouse_leave}));
    EXPECT_EQ(rec.ids_of(&panel), (std::vector<event_id>{event_id::mouse_enter, event_id::mouse_leave}));
}

// Real messages through the window procedure: the first move after the
// pointer enters only starts tracking; a double click swallows its release.
TEST_F(routed, MessagesThroughTheWindowProcedure) {
    HWND hwnd = win.native().hwnd;
    recorder rec;
    rec.watch(&button, {event_id::mouse_down, event_id::mouse_up, event_id::double_click, event_id::mouse_move});
    rec.watch(&win, {event_id::mouse_up, event_id::mouse_move});
    event_registry::instance().connect(&button, &rec, event_id::double_click, [](const event_info&) {});
    pointer_to(win, 65, 25);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, 0);
    EXPECT_TRUE(rec.events.empty());
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, 0);
    // Only the second move reaches the window as a mouse_move.
    EXPECT_EQ(rec.count(&win, event_id::mouse_move), 1u);
    // Cleared so that the click sequence below is compared on its own.
    rec.events.clear();
    SendMessageW(hwnd, WM_LBUTTONDOWN, 0, 0);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
    SendMessageW(hwnd, WM_LBUTTONDBLCLK, 0, 0);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
    // Down, up and double click: the WM_LBUTTONUP that follows WM_LBUTTONDBLCLK adds nothing to
    // the button.
    EXPECT_EQ(rec.ids_of(&button),
              (std::vector<event_id>{event_id::mouse_down, event_id::mouse_up, event_id::double_click}));
    EXPECT_EQ(rec.count(&win, event_id::mouse_up), 1u) << "the release after the double click raises nothing";
}

TEST(WindowFocus, TabTraversal) {
    window win;
    win.create("tabs", rect(0, 0, 100, 100), 0);
    widget a, b, c;
    widget::create_child(win.root(), a, rect(0, 0, 10, 10));
    widget::create_child(win.root(), b, rect(0, 20, 10, 10));
    widget::create_child(win.root(), c, rect(0, 40, 10, 10));
    a.tab_stop = b.tab_stop = c.tab_stop = true;
    c.set_enabled(false);
    // The focus starts on b, so the Tab must pass c before it finds a candidate.
    win.set_focus(&b, 0);

    recorder rec;
    rec.watch(&a, {event_id::focus_gained, event_id::focus_lost, event_id::char_input});
    rec.watch(&b, {event_id::focus_gained, event_id::focus_lost, event_id::char_input});
    rec.watch(&win, {event_id::char_input});
    // 9 is the Tab character: b's next tab stop is c, which is disabled, so the search wraps round
    // to a.
    win.dispatch(event_id::char_input, 9, 0);
    EXPECT_EQ(win.focus(), &a) << "wraps past the disabled C";
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events[0].id, event_id::focus_lost);
    EXPECT_EQ(rec.events[0].data, 1u);
    // focus_lost goes to b first and carries data 1; its detail holds the address of the widget
    // taking the focus.
    EXPECT_EQ(rec.events[0].detail, reinterpret_cast<std::uint64_t>(&a));
    EXPECT_EQ(rec.events[1].id, event_id::focus_gained);
    EXPECT_EQ(rec.events[1].sender, &a);
    EXPECT_EQ(rec.events[2].sender, &win) << "the Tab reaches only the window";

    BYTE keys[256], shifted[256];
    GetKeyboardState(keys);
    std::memcpy(shifted, keys, sizeof(keys));
    // The high bit of a keyboard-state entry marks a key as down; both Shift entries are set so
    // the dispatch sees Shift held.
    shifted[VK_SHIFT] = shifted[VK_LSHIFT] = 0x80;
    SetKeyboardState(shifted);
    // Shift+Tab walks backwards from a: it wraps to c, skips it as disabled, and stops at b.
    win.dispatch(event_id::char_input, 9, 0);
    // Restores the real keyboard state so Shift is up again for later tests.
    SetKeyboardState(keys);
    EXPECT_EQ(win.focus(), &b);

    // No other candidate: the focus stays and nothing is raised.
    a.tab_stop = false;
    rec.events.clear();
    win.dispatch(event_id::char_input, 9, 0);
    EXPECT_EQ(win.focus(), &b);
    // Only the window's own char_input is recorded: when the focus stays, no focus_lost or
    // focus_gained is raised.
    EXPECT_EQ(rec.events.size(), 1u);
}

// Widget geometry is in DIPs, the update region in pixels: a redraw at
// 144 DPI invalidates the pixels the widget covers, rounded outwards.
TEST(WindowPaint, InvalidationIsInPixels) {
    window win;
    win.create("invalidate", rect(0, 0, 200, 100), 0);
    widget w, odd;
    widget::create_child(win.root(), w, rect(10, 10, 20, 20));
    widget::create_child(win.root(), odd, rect(1, 1, 1, 1));
    // 144 DPI gives 1.5 pixels per DIP.
    win.native().dpi_x = win.native().dpi_y = 144;
    HWND hwnd = win.native().hwnd;
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);  // a hidden window keeps no update region
    const struct {
        widget* w;
        RECT px;
    } cases[] = {{&w, {15, 15, 45, 45}}, {&odd, {1, 1, 3, 3}}};
    for (const auto& c : cases) {
        // Clears the update region so each case reads only what its own redraw adds.
        ValidateRect(hwnd, nullptr);
        c.w->redraw(false);
        RECT update{};
        GetUpdateRect(hwnd, &update, FALSE);
        EXPECT_EQ(update.left, c.px.left);
        EXPECT_EQ(update.top, c.px.top);
        EXPECT_EQ(update.right, c.px.right);
        EXPECT_EQ(update.bottom, c.px.bottom);
    }
    ValidateRect(hwnd, nullptr);
    win.redraw_suspended = true;
    w.redraw(false);
    RECT none{};
    // With redraw_suspended set, the redraw adds no update region, so GetUpdateRect reports an
    // empty one.
    EXPECT_FALSE(GetUpdateRect(hwnd, &none, FALSE));
}

// The system's update rectangle (pixels) is brought to DIPs before the walk
// compares it with widget boxes: at 144 DPI, pixels 0..30 are DIPs 0..20.
TEST(WindowPaint, UpdateRectangleIsCulledInDips) {
    window win;
    win.create("cull", rect(0, 0, 200, 100), 0);
    widget inside, beyond;
    widget::create_child(win.root(), inside, rect(0, 0, 10, 10));
    widget::create_child(win.root(), beyond, rect(25, 0, 10, 10));
    win.native().dpi_x = win.native().dpi_y = 144;
    recorder rec;
    rec.watch(&inside, {event_id::paint});
    rec.watch(&beyond, {event_id::paint});
    // Calls the paint walk directly with a pixel rectangle, with no WM_PAINT involved.
    win.paint_update(RECT{0, 0, 30, 30});
    EXPECT_EQ(rec.count(&inside, event_id::paint), 1u);
    EXPECT_EQ(rec.count(&beyond, event_id::paint), 0u) << "DIP 25 is pixel 37.5, outside the update";
}

TEST(WindowPaint, PaintMessagesWalkTheTree) {
    window win;
    win.create("paint", rect(0, 0, 120, 80), 0);
    widget child;
    widget::create_child(win.root(), child, rect(10, 10, 20, 20));
    recorder rec;
    rec.watch(&win.root(), {event_id::paint, event_id::paint_end});
    rec.watch(&child, {event_id::paint, event_id::paint_end});
    ShowWindow(win.native().hwnd, SW_SHOWNOACTIVATE);
    InvalidateRect(win.native().hwnd, nullptr, FALSE);
    // Pumps at most 500 rounds, stopping as soon as the four expected records are in.
    for (int i = 0; i < 500 && rec.events.size() < 4; ++i) pump(10);
    ASSERT_GE(rec.events.size(), 4u);
    // The root paints before its child, record 2 is a paint_end, and the root's record closes the
    // sequence.
    EXPECT_EQ(rec.events[0].sender, &win.root());
    EXPECT_EQ(rec.events[1].sender, &child);
    EXPECT_EQ(rec.events[2].id, event_id::paint_end);
    EXPECT_EQ(rec.events[3].sender, &win.root());
    ShowWindow(win.native().hwnd, SW_HIDE);
}

// ---- modal loop -----------------------------------------------------------

window* g_modal = nullptr;
// Globals, because a thread timer's callback receives only the timer id and no user pointer.
int g_action = 0;

void CALLBACK close_soon(HWND, UINT, UINT_PTR id, DWORD) {
    // Kills its own timer so the action runs only once.
    KillTimer(nullptr, id);
    switch (g_action) {
    case 0:
        g_modal->end_modal(5);
        break;
    case 1:
        PostMessageW(g_modal->native().hwnd, WM_CLOSE, 0, 0);
        break;
    case 2:
        PostQuitMessage(3);
        break;
    }
}

TEST(WindowModal, LoopEndsByResultCloseOrQuit) {
    watchdog guard(90);
    const struct {
        int action;
        std::int32_t result;
        std::size_t hidden;
    } cases[] = {{0, 5, 2}, {1, 0, 1}, {2, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        window win;
        win.create("modal", rect(0, 0, 100, 60), 0);
        recorder rec;
        rec.watch(&win, {event_id::shown, event_id::modal_started, event_id::hidden});
        g_modal = &win;
        g_action = c.action;
        // A thread timer with no window, fired 30 ms after it is set while run_modal is pumping
        // messages.
        SetTimer(nullptr, 0, 30, close_soon);
        EXPECT_EQ(win.run_modal(), c.result);
        EXPECT_EQ(rec.count(&win, event_id::hidden), c.hidden);
        EXPECT_EQ(rec.count(&win, event_id::modal_started), 1u);
        EXPECT_FALSE(IsWindowVisible(win.native().hwnd));
        if (c.action == 2) {
            MSG msg;
            // The loop takes the WM_QUIT in order to end, but posts it again, so the code 3 still
            // reaches an outer loop.
            ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request goes on";
            EXPECT_EQ(msg.wParam, 3u);
        }
    }
}

TEST(WindowModal, CloseRequestHandlerDecides) {
    watchdog guard(90);
    window win;
    win.create("veto", rect(0, 0, 100, 60), 0);
    int requests = 0;
    event_registry::instance().connect(&win, &win, event_id::close_request, [&](const event_info&) {
        // The loop ends only on the second request; the first one is merely counted.
        if (++requests == 2) win.end_modal(7);
    });
    g_modal = &win;
    g_action = 1;
    SetTimer(nullptr, 0, 20, close_soon);
    // A second close, later: the first one was vetoed by the handler's existence.
    struct second {
        static void CALLBACK fire(HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            PostMessageW(g_modal->native().hwnd, WM_CLOSE, 0, 0);
        }
    };
    // Fires at 120 ms, well after the first close at 20 ms, so the two requests arrive one at a
    // time.
    SetTimer(nullptr, 0, 120, second::fire);
    EXPECT_EQ(win.run_modal(), 7);
    EXPECT_EQ(requests, 2);
}

// ---- tooltips ---------------------------------------------------------------

struct fake_tooltip : tooltip_view {
    // Static, so these are shared by every fake instance and read through the type.
    static inline int shows = 0;
    static inline point last_position;
    widget* src = nullptr;
    bool visible = false;
    void show(point p, const std::string& title, const std::string&, widget* source) override {
        ++shows;
        last_position = p;
        src = source;
        visible = true;
        EXPECT_EQ(title, "Hint");
        EXPECT_EQ(source->name(), "hinted") << "the source is alive while shown";
    }
    void hide() override { visible = false; }
    bool is_shown() const override { return visible; }
    widget* source() const override { return src; }
    // Clears the source; the test expects this to have happened once the hinted widget is
    // destroyed.
    void forget_source() override { src = nullptr; }
};

TEST(WindowTooltips, ShownAfterRestAndForgottenWithItsWidget) {
    // Installed before create so the window builds its tooltip from it; reset at the end so it
    // reaches no later window.
    window::tooltip_factory = [](window&) { return std::make_unique<fake_tooltip>(); };
    window win;
    win.create("hints", rect(0, 0, 100, 100), 0);
    auto hinted = std::make_unique<widget>();
    hinted->set_name("hinted");
    widget::create_child(win.root(), *hinted, rect(10, 10, 40, 40));
    win.add_tooltip(*hinted, rect(), "Hint", "text");
    auto* tip = static_cast<fake_tooltip*>(win.tooltip());
    ASSERT_NE(tip, nullptr);

    fake_tooltip::shows = 0;
    // At 96 DPI the pointer's DIPs equal its pixels.
    set_pointer_dpi(96, 96);
    pointer_to(win, 20, 20);
    win.dispatch(event_id::mouse_move, 0, 0);
    ASSERT_EQ(win.hover(), hinted.get());
    // The rest delay is counted in tooltip_tick calls; if twelve ticks are not enough, the
    // assertion below fails.
    for (int tick = 0; tick < 12 && !tip->is_shown(); ++tick) win.tooltip_tick();
    ASSERT_TRUE(tip->is_shown());
    POINT cursor{};
    GetCursorPos(&cursor);
    // The tip is placed 5 pixels right of and 20 below the screen cursor.
    EXPECT_EQ(fake_tooltip::last_position, (point{cursor.x + 5, cursor.y + 20}));

    // A press hides it, and it stays away while the hover widget is the same.
    win.dispatch(event_id::mouse_down, 0, 0);
    win.dispatch(event_id::mouse_up, 0, 0);
    EXPECT_FALSE(tip->is_shown());
    // After a press the hint is not shown again over the same hover widget, however many ticks
    // pass.
    for (int tick = 0; tick < 12; ++tick) win.tooltip_tick();
    EXPECT_FALSE(tip->is_shown());

    // The last hinted widget goes while its hint is up: the tooltip lets go
    // of it, and later ticks touch nothing of it.
    tip->show({0, 0}, "Hint", "", hinted.get());
    // Destroying the source hides the tip and clears its source through forget_source.
    hinted.reset();
    EXPECT_FALSE(tip->is_shown());
    EXPECT_EQ(tip->source(), nullptr);
    for (int tick = 0; tick < 12; ++tick) win.tooltip_tick();
    EXPECT_EQ(tip->source(), nullptr);
    window::tooltip_factory = nullptr;
}

// ---- cursors and relative drag -------------------------------------------------

TEST(Cursors, TableAndPositions) {
    // Ids 4 and 7 share one handle; 10 is past the table and yields null.
    EXPECT_EQ(cursor_handle(4), cursor_handle(7));
    EXPECT_EQ(cursor_handle(0), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(cursor_handle(10), nullptr);
    EXPECT_EQ(cursor_handle(9), nullptr) << "no application cursor yet";

    window win;
    win.create("pointer", rect(0, 0, 300, 200), 0);
    widget child;
    widget::create_child(win.root(), child, rect(20, 10, 100, 100));
    set_pointer_dpi(144, 144);
    POINT p{150, 75};
    ClientToScreen(win.native().hwnd, &p);
    SetCursorPos(p.x, p.y);
    // At 144 DPI client pixel (150, 75) is DIP (100, 50); the child at (20, 10) gets (80, 40).
    EXPECT_EQ(get_cursor_position(&win.root()), (point{100, 50}));
    EXPECT_EQ(get_cursor_position(&child), (point{80, 40}));
    set_pointer_dpi(0, 0);  // ignored: never a zero divisor
    // The 144 set before stays in force.
    EXPECT_EQ(pointer_dpi(), (point{144, 144}));
    set_pointer_dpi(96, 96);
    child.scale = 2.0f;
    // 32.5 is reported as 33.
    EXPECT_EQ(get_cursor_position(&child), (point{65, 33})) << "(150 - 20) / 2, (75 - 10) / 2";
}

// The pointer's x once it reads `x` (under Wine a move reaches the display
// a little later on a loaded machine), or what it reads after a second.
LONG pointer_x_when(LONG x) {
    POINT p{};
    // Up to 100 readings 10 ms apart. The last reading is returned even if it never matched, so
    // the caller's comparison shows the stray value.
    for (int wait = 0; wait < 100; ++wait) {
        if (GetCursorPos(&p) && p.x == x) break;
        Sleep(10);
    }
    return p.x;
}

// Moves the pointer and waits until it reads there, on both axes, three
// readings in a row: under Wine the display's own report of an earlier move
// can arrive after a later one and put the pointer back for a moment.
void move_pointer(int x, int y) {
    SetCursorPos(x, y);
    POINT p{};
    for (int wait = 0, agreed = 0; wait < 200 && agreed < 3; ++wait) {
        // A mismatch resets the count to zero. After 200 tries it returns without reporting
        // anything, so callers check the pointer themselves.
        agreed = GetCursorPos(&p) && p.x == x && p.y == y ? agreed + 1 : 0;
        if (agreed < 3) Sleep(10);
    }
}

TEST(Cursors, RelativeDragHoldsThePointer) {
    // Wine moves the pointer only once the process has its display driver,
    // which the first window loads.
    window win;
    win.create("drag", rect(0, 0, 10, 10), 0);
    set_pointer_dpi(96, 96);
    // The position at which start_relative_drag is called, 500, is where the pointer is later
    // held.
    move_pointer(500, 400);
    start_relative_drag();
    ASSERT_TRUE(relative_drag_active());
    move_pointer(501, 400);
    // The reported position follows the move: one pixel to the right gives 501.
    EXPECT_EQ(get_cursor_position(nullptr), (point{501, 400}));
    EXPECT_EQ(pointer_x_when(501), 501) << "a move under two pixels stays";

    move_pointer(510, 400);
    // 510 is reported even though the pointer is put back to 500: the offset of 10 is kept and
    // added to the anchor.
    EXPECT_EQ(get_cursor_position(nullptr), (point{510, 400}));
    EXPECT_EQ(pointer_x_when(500), 500) << "held at the anchor";
    EXPECT_EQ(relative_drag_offset(), (point{10, 0}));
    EXPECT_EQ(get_cursor_position(nullptr), (point{510, 400})) << "the next reading is 10 further right";

    end_relative_drag();
    EXPECT_FALSE(relative_drag_active());
    // Ending the drag also clears its offset.
    EXPECT_EQ(relative_drag_offset(), (point{0, 0}));
}

}  // namespace
