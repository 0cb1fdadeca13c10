#include "twsdk/ui/platform/cursors.h"

#include <cstdlib>
#include <vector>

#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/widgets/widget.h"

namespace twsdk::ui {

namespace {

struct cursor_table {
    HCURSOR system[9];
    std::vector<HCURSOR> application;

    cursor_table() {
        const LPCWSTR ids[9] = {IDC_ARROW, IDC_CROSS, IDC_SIZEWE,   IDC_SIZENS,  IDC_SIZENWSE,
                                IDC_IBEAM, IDC_HAND,  IDC_SIZENWSE, IDC_SIZENESW};
        for (int i = 0; i < 9; ++i) system[i] = LoadCursorW(nullptr, ids[i]);
    }
    ~cursor_table() {
        for (HCURSOR c : application) DestroyCursor(c);
    }
};

cursor_table& cursors() {
    static cursor_table table;
    return table;
}

struct drag_state {
    bool active = false;
    POINT anchor{0, 0};
    POINT offset{0, 0};
};
drag_state g_drag;
point g_pointer_dpi{96, 96};

}  // namespace

HCURSOR cursor_handle(std::uint32_t index) {
    cursor_table& t = cursors();
    if (index < 9) return t.system[index];
    if (index == 9 && !t.application.empty()) return t.application.front();
    return nullptr;
}

void set_cursor(std::uint32_t index) {
    if (HCURSOR c = cursor_handle(index)) SetCursor(c);
}

void add_application_cursor(HCURSOR cursor) {
    cursors().application.push_back(cursor);
}

point pointer_dpi() {
    return g_pointer_dpi;
}

void set_pointer_dpi(std::int32_t x, std::int32_t y) {
    // A zero DPI would divide by zero below; keep the last good one.
    if (x > 0 && y > 0) g_pointer_dpi = {x, y};
}

void start_relative_drag() {
    if (g_drag.active) return;
    POINT p{};
    GetCursorPos(&p);
    ShowCursor(FALSE);
    g_drag = {true, p, {0, 0}};
}

void end_relative_drag() {
    if (!g_drag.active) return;
    g_drag = {};
    ShowCursor(TRUE);
}

bool relative_drag_active() {
    return g_drag.active;
}
point relative_drag_offset() {
    return {g_drag.offset.x, g_drag.offset.y};
}

point get_cursor_position(const widget* w) {
    POINT p{};
    GetCursorPos(&p);
    if (g_drag.active) {
        // Each axis that moved two pixels or more goes back to the anchor and
        // its movement is banked; the virtual pointer is p plus the old bank.
        POINT result{p.x + g_drag.offset.x, p.y + g_drag.offset.y};
        POINT back = p;
        bool move = false;
        if (std::abs(p.x - g_drag.anchor.x) >= 2) {
            g_drag.offset.x += p.x - g_drag.anchor.x;
            back.x = g_drag.anchor.x;
            move = true;
        }
        if (std::abs(p.y - g_drag.anchor.y) >= 2) {
            g_drag.offset.y += p.y - g_drag.anchor.y;
            back.y = g_drag.anchor.y;
            move = true;
        }
        if (move) SetCursorPos(back.x, back.y);
        p = result;
    }
    const point dpi = g_pointer_dpi;
    window* win = w ? w->owner_window() : nullptr;
    if (!win || !win->native().hwnd) return {p.x * 96 / dpi.x, p.y * 96 / dpi.y};

    ScreenToClient(win->native().hwnd, &p);
    const double cx = p.x * 96 / dpi.x;
    const double cy = p.y * 96 / dpi.y;
    // Positions of w and its ancestors below the root, each scaled by the
    // product of the scales above it.
    std::vector<const widget*> chain;
    for (const widget* a = w; a && a != &win->root(); a = a->parent()) chain.push_back(a);
    double g = 1.0, sx = 0.0, sy = 0.0;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const widget* m = *it;
        g *= m->parent() ? m->parent()->scale : 1.0f;
        sx += m->bounds().x * g;
        sy += m->bounds().y * g;
    }
    double s = w->scale * g;
    if (!(s > 0.0)) s = 1.0;  // a widget scaled to nothing has no inside to point at
    return {round_half_away((cx - sx) / s), round_half_away((cy - sy) / s)};
}

void capture_pointer(widget& w) {
    window::captured = &w;
    if (window* win = w.owner_window(); win && win->native().hwnd) SetCapture(win->native().hwnd);
}

void release_pointer() {
    if (relative_drag_active()) end_relative_drag();
    ReleaseCapture();
    window::captured = nullptr;
}

bool key_is_down(int virtual_key) {
    return GetKeyState(virtual_key) < 0;
}

}  // namespace twsdk::ui
