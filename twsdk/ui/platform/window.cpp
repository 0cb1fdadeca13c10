/*
 * Runs one toolkit window: it owns a root widget, the native window, an IME context and a
 * renderer, and turns native input into widget events raised through the event registry, usually
 * on the target widget first and then on the window itself. Hit testing walks the widget tree with
 * each level's scale to find the widget under the cursor, and dispatch uses it to keep focus,
 * hover, capture, wheel and drag targets. These are raw pointers that forget_widget clears when a
 * widget goes away. Painting recurses over the tree inside renderer begin/end pairs. Two timers on
 * the native window drive tooltips and animations, and create must run before painting or dispatch
 * reach the renderer.
 */
#include "twsdk/ui/platform/window.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "twsdk/ui/platform/bitmap_canvas.h"
#include "twsdk/ui/platform/cursors.h"
#include "twsdk/ui/platform/ime_context.h"
#ifndef TWSDK_PLUGIN_BUILD
#include "twsdk/ui/widgets/tooltip.h"
#endif

namespace twsdk::ui {

namespace {

// Timer ids for the tooltip and animation ticks, taken from the top of the UINT_PTR range; both
// are set and killed on the native window's handle.
constexpr UINT_PTR tooltip_timer = UINT_PTR(-1);
constexpr UINT_PTR animation_timer = UINT_PTR(-2);

event_registry& registry() {
    return event_registry::instance();
}

// Returns what the registry's raise reports; the mouse-down route treats false as unhandled and
// passes the event up to an ancestor.
bool raise_on(const void* sender, event_id id, std::uintptr_t data = 0, std::uint64_t detail = 0) {
    return registry().raise(sender, id, 2, 1, data, detail);
}

// Null counts as not enabled, so callers can pass captured, focus_ or a hit-test result without
// checking them first.
bool enabled(const widget* w) {
    return w && w->is_enabled(true);
}

// Only differences between two calls are used, such as the 400 ms wheel window; the steady clock
// cannot jump backwards.
double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

#ifndef TWSDK_PLUGIN_BUILD
// Plugin builds leave the factory empty, so add_tooltip makes no tooltip window there and tooltip_
// stays null.
std::function<std::unique_ptr<tooltip_view>(window&)> window::tooltip_factory = make_tooltip;
#else
std::function<std::unique_ptr<tooltip_view>(window&)> window::tooltip_factory;
#endif
// Shared by all windows; hit_test gives the captured widget only to the window that owns it.
widget* window::captured = nullptr;

// The root exists from construction on, so the rest of this class reads root_ without a null
// check.
window::window() : root_(std::make_unique<widget>()) {
    root_->set_name("BaseWidget");
    set_cursor(0);
}

window::~window() {
    // No message reaches this window while it comes apart.
    if (native_.hwnd) SetWindowLongPtrW(native_.hwnd, GWLP_USERDATA, 0);
    // Listeners hear destroyed while this window is still registered, and only then are its
    // handlers dropped.
    raise_on(this, event_id::destroyed);
    registry().remove_object(this);
    // The root goes first (it still reaches this window's tables), then the
    // tables, the tooltip window, the renderer and the native window.
    root_.reset();
    tooltips_.clear();
    animations_.clear();
    tooltip_.reset();
    tab_order_.clear();
    renderer_.reset();
    ime_.reset();
    native_.destroy();
}

// The native window comes first because the IME context and the renderer both need its handle. The
// root fills the client area from the origin, and focus starts on it. created_ is set last, so a
// DPI change that arrives earlier resizes the root but not the renderer.
void window::create(std::string_view title, const rect& r, std::uint16_t flags) {
    native_.create(owner ? &owner->native_ : nullptr, this, r, flags);
    native_.set_title(title);
    ime_ = std::make_unique<ime_context>(*this, native_.hwnd);
    root_->set_window(this);
    root_->parent_ = nullptr;
    root_->create(rect(0, 0, r.width, r.height));
    raise_on(root_.get(), event_id::created);
    focus_ = root_.get();
    renderer_ = std::make_unique<renderer>(native_);
    raise_on(this, event_id::created);
    created_ = true;
}

// ---- modal loop -------------------------------------------------------

std::int32_t window::run_modal() {
    // Pumps messages until native_.modal is cleared, normally by end_modal from a handler. The
    // result is whatever end_modal stored, or 0 when the loop ends on WM_QUIT.
    modal_result_ = 0;
    raise_on(this, event_id::shown);
    const HWND owner_hwnd = native_.owner_hwnd;
    // The owner is disabled so that input goes only to this window while the loop runs; the
    // desktop is never disabled.
    if (owner_hwnd && owner_hwnd != GetDesktopWindow()) EnableWindow(owner_hwnd, FALSE);
    if (!IsWindowVisible(native_.hwnd)) {
        ShowWindow(native_.hwnd, SW_SHOW);
        UpdateWindow(native_.hwnd);
    }
    native_.modal = true;
    raise_on(this, event_id::modal_started);
    while (native_.modal) {
        MSG msg;
        while (native_.modal && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The application is quitting: the loop ends, and the quit
                // request goes on to the loop outside this one.
                native_.modal = false;
                if (owner_hwnd && owner_hwnd != GetDesktopWindow()) EnableWindow(owner_hwnd, TRUE);
                ShowWindow(native_.hwnd, SW_HIDE);
                PostQuitMessage(int(msg.wParam));
                break;
            }
            // The IME context hears about this window's key presses before TranslateMessage turns
            // them into characters.
            if (msg.message == WM_KEYDOWN && msg.hwnd == native_.hwnd && ime_) ime_->note_key_down();
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Sleeps until a new message arrives instead of spinning on an empty queue.
        if (native_.modal) WaitMessage();
    }
    raise_on(this, event_id::hidden);
    return modal_result_;
}

// Only clears the flag: run_modal's loop sees it once the current dispatch returns. The owner is
// enabled again before this window hides, so focus can land on it.
void window::end_modal(std::int32_t result) {
    modal_result_ = result;
    raise_on(this, event_id::hidden);
    native_.modal = false;
    const HWND owner_hwnd = native_.owner_hwnd;
    if (owner_hwnd && owner_hwnd != GetDesktopWindow()) {
        EnableWindow(owner_hwnd, TRUE);
        SetFocus(owner_hwnd);
    }
    if (native_.hwnd && IsWindowVisible(native_.hwnd)) ShowWindow(native_.hwnd, SW_HIDE);
}

// ---- focus ------------------------------------------------------------

void window::set_focus(widget* w, std::int32_t data) {
    // w may be null. focus_lost carries the new widget in detail, and focus_gained is raised only
    // when the new widget is enabled.
    if (w == focus_) return;
    if (focus_)
        raise_on(focus_, event_id::focus_lost, std::uintptr_t(std::intptr_t(data)),
                 reinterpret_cast<std::uint64_t>(w));
    focus_ = w;
    if (enabled(w)) raise_on(w, event_id::focus_gained, std::uintptr_t(std::intptr_t(data)));
}

// Walks tab_order_ round in a circle, stopping when it comes back to the current focus. A widget
// qualifies if it is a tab stop, enabled and visible. For example, with order [A, B, C] and B
// focused, forward tries C, then A, then stops at B.
void window::move_focus(bool forward) {
    // A null focus is replaced by the root without any focus events.
    if (!focus_) focus_ = root_.get();
    const auto& order = tab_order_;
    const std::size_t n = order.size();
    if (n == 0) return;
    auto candidate = [](const widget* w) {
        return w->tab_stop && w->is_enabled(true) && w->is_visible(true);
    };
    const auto at = std::find(order.begin(), order.end(), focus_);
    const bool listed = at != order.end();
    std::size_t pos = listed ? std::size_t(at - order.begin()) : 0;
    widget* found = nullptr;
    if (forward) {
        // When the focus is not in the list, forward starts at the first entry and backward at the
        // last.
        std::size_t i = listed ? (pos + 1) % n : 0;
        for (std::size_t k = 0; k < n; ++k, i = (i + 1) % n) {
            if (order[i] == focus_) break;
            if (candidate(order[i])) {
                found = order[i];
                break;
            }
        }
    } else {
        if (listed && !focus_->tab_stop) {
            // From a focus that is no tab stop, start at the nearest tab stop
            // before it, so the search begins one entry before that stop.
            for (std::size_t k = 1; k <= n; ++k) {
                const std::size_t j = (pos + n - k) % n;
                if (order[j]->tab_stop) {
                    pos = j;
                    break;
                }
            }
        }
        std::size_t i = listed ? (pos + n - 1) % n : n - 1;
        for (std::size_t k = 0; k < n; ++k, i = (i + n - 1) % n) {
            if (order[i] == focus_) break;
            if (candidate(order[i])) {
                found = order[i];
                break;
            }
        }
    }
    if (!found || found == focus_) return;
    widget* old = focus_;
    // Keyboard navigation passes data 1, where a focus change from a mouse press passes 0.
    raise_on(old, event_id::focus_lost, 1, reinterpret_cast<std::uint64_t>(found));
    focus_ = found;
    if (enabled(found)) raise_on(found, event_id::focus_gained, 1);
}

// ---- hit testing and routing -------------------------------------------

widget* window::hit_test(point p) {
    // While this window's widget holds the capture, it gets every point, even one outside the
    // window.
    if (captured && captured->owner_window() == this) return captured;
    if (!root_->is_visible(true) || p.x < 0 || p.y < 0 || p.x >= root_->bounds().width ||
        p.y >= root_->bounds().height)
        return nullptr;
    widget* current = root_.get();
    double s = 1.0, ox = 0.0, oy = 0.0;
    for (;;) {
        const double g = current->parent() ? current->parent()->scale : 1.0;
        const double s2 = s * g;
        const double origin_x = ox + current->bounds().x * s2, origin_y = oy + current->bounds().y * s2;
        widget* next = nullptr;
        const auto& kids = current->children();
        // Children are tried last to first: later children paint over earlier ones, so the topmost
        // one wins.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            widget* c = *it;
            if (!c->is_visible(true)) continue;
            // The child's box uses the accumulated scale of all ancestors, and its size also uses
            // the child's own scale. Example: with the root at scale 1, a child at x 10, width 20
            // and scale 2 covers x 10 to 50.
            const double k = s2 * current->scale;
            const std::int32_t bx = round_half_away(origin_x + c->bounds().x * k);
            const std::int32_t by = round_half_away(origin_y + c->bounds().y * k);
            const std::int32_t bw = round_half_away(c->bounds().width * k * c->scale);
            const std::int32_t bh = round_half_away(c->bounds().height * k * c->scale);
            if (bx <= p.x && p.x < bx + bw && by <= p.y && p.y < by + bh) {
                next = c;
                break;
            }
        }
        if (!next) return current;
        s = s2;
        ox = origin_x;
        oy = origin_y;
        current = next;
    }
}

// Returns w itself or its nearest enabled ancestor, or null if there is none.
widget* window::enabled_at_or_above(widget* w) {
    while (w && !w->is_enabled(true)) w = w->parent();
    return w;
}

// Walks the hover widget up to the nearest enabled one, storing each step.
widget* window::walk_hover_to_enabled() {
    while (hover_ && !hover_->is_enabled(true)) hover_ = hover_->parent();
    return hover_;
}

// True when the enabled widget under the cursor, or else the window itself, has a double_click
// handler.
bool window::wants_double_click() {
    widget* hit = hit_test(get_cursor_position(root_.get()));
    if (enabled(hit) && registry().has_handler(hit, event_id::double_click)) return true;
    return registry().has_handler(this, event_id::double_click);
}

void window::hide_tooltip() {
    if (tooltip_ && tooltip_->is_shown()) tooltip_->hide();
}

void window::resize_root(std::int32_t w, std::int32_t h) {
    // The root never gets smaller than its minimum size, even when the client area does.
    root_->set_rect(rect(0, 0, std::max(w, root_->min_width), std::max(h, root_->min_height)), true);
}

void window::dispatch(event_id code, std::uintptr_t data, std::uint64_t detail) {
    switch (code) {
        case event_id::mouse_up: {
            // swallow_mouse_up_ is set after a double click, so the release that ends it reaches
            // no one, not even the window.
            if (swallow_mouse_up_) {
                swallow_mouse_up_ = false;
                return;
            }
            // A capture takes the release alone; the window is not told.
            if (enabled(captured)) {
                raise_on(captured, code, data);
                return;
            }
            widget* h = hit_test(get_cursor_position(root_.get()));
            if (enabled(h)) raise_on(h, code, data);
            raise_on(this, code, data);
            return;
        }
        case event_id::mouse_down:
        case event_id::double_click: {
            if (enabled(captured)) {
                raise_on(captured, code, data);
                return;
            }
            widget* h = hit_test(get_cursor_position(root_.get()));
            if (enabled(h)) {
                // Pressing on an enabled widget focuses it with data 0, before the press itself is
                // raised on it.
                if (h != focus_) {
                    if (focus_) raise_on(focus_, event_id::focus_lost, 0, reinterpret_cast<std::uint64_t>(h));
                    focus_ = h;
                    raise_on(h, event_id::focus_gained, 0);
                }
                // An unhandled press goes once to the nearest ancestor marked takes_bubbled_mouse,
                // and only if that ancestor is enabled.
                if (!raise_on(h, code, data)) {
                    widget* a = h->parent();
                    while (a && !a->takes_bubbled_mouse) a = a->parent();
                    if (enabled(a)) raise_on(a, code, data);
                }
            }
            hide_tooltip();
            // Any press hides the tooltip and keeps it hidden until the hover changes or the mouse
            // leaves the window.
            tooltip_suppressed_ = true;
            raise_on(this, code, data);
            swallow_mouse_up_ = code == event_id::double_click;
            return;
        }
        case event_id::mouse_wheel: {
            // The wheel is ignored unless the native window has keyboard focus.
            if (GetFocus() != native_.hwnd) return;
            const point p = get_cursor_position(root_.get());
            widget* t = hit_test(p);
            // The target is the nearest enabled widget, at or above the hit, that has a wheel
            // handler.
            while (t && !(t->is_enabled(true) && registry().has_handler(t, event_id::mouse_wheel)))
                t = t->parent();
            if (t) {
                const double now = now_ms();
                // A new widget takes over only after 400 ms without wheel events, or after the
                // cursor moves more than 10 pixels on either axis. Otherwise the old target keeps
                // scrolling, even when its moving content brings another scrollable child under
                // the cursor.
                if (t != wheel_target_ &&
                    (now - wheel_time_ >= 400.0 || std::abs(p.x - wheel_position_.x) > 10 ||
                     std::abs(p.y - wheel_position_.y) > 10))
                    wheel_target_ = t;
                wheel_time_ = now;
                if (wheel_target_) raise_on(wheel_target_, code, data);
            }
            wheel_position_ = p;
            raise_on(this, code, data);
            return;
        }
        // Widgets are entered through mouse_move, so the native enter event carries nothing.
        case event_id::mouse_enter:
            return;
        case event_id::mouse_leave: {
            // Leaving the window sends mouse_leave to the enabled hover widget or its enabled
            // ancestor, then clears the hover.
            if (widget* e = walk_hover_to_enabled()) raise_on(e, code);
            hover_ = nullptr;
            tooltip_suppressed_ = false;
            return;
        }
        case event_id::mouse_move: {
            if (enabled(captured)) {
                raise_on(captured, code);
                return;
            }
            widget* h = hit_test(get_cursor_position(root_.get()));
            if (h == hover_) {
                // If h has become disabled, the walk lands on an ancestor. That counts as a hover
                // change for the tooltip, and hover_ is then set back to h.
                if (widget* e = walk_hover_to_enabled()) raise_on(e, code);
                if (hover_ != h) tooltip_suppressed_ = false;
                hover_ = h;
            } else {
                if (widget* old = walk_hover_to_enabled()) raise_on(old, event_id::mouse_leave);
                // hover_ stores the enabled widget that got mouse_enter, which may be an ancestor
                // of h.
                widget* e = enabled_at_or_above(h);
                if (e) raise_on(e, event_id::mouse_enter);
                if (hover_ != e) tooltip_suppressed_ = false;
                hover_ = e;
            }
            raise_on(this, code);
            return;
        }
        case event_id::key_down:
        case event_id::key_down_raw:
        case event_id::key_up:
            if (enabled(focus_)) raise_on(focus_, code, data);
            raise_on(this, code, data);
            return;
        case event_id::char_input:
            // With tab navigation on, a tab character moves the focus instead of reaching the
            // focused widget. Any shift key held moves it backwards; GetKeyState is negative while
            // a key is down.
            if (tab_navigation && data == 9) {
                const bool shift =
                    GetKeyState(VK_RSHIFT) < 0 || GetKeyState(VK_LSHIFT) < 0 || GetKeyState(VK_SHIFT) < 0;
                move_focus(!shift);
                raise_on(this, code, data);
                return;
            }
            if (enabled(focus_)) raise_on(focus_, code, data);
            raise_on(this, code, data);
            return;
        case event_id::resized: {
            // data points at two int32 values, width then height, which go straight to the root.
            const auto* size = reinterpret_cast<const std::int32_t*>(data);
            resize_root(size[0], size[1]);
            raise_on(this, code);
            return;
        }
        case event_id::dpi_changed: {
            const auto* size = reinterpret_cast<const std::int32_t*>(data);
            // data holds the new size in the renderer's pixels and detail the x and y DPI. The
            // root instead gets the size after the native window converts it.
            const auto* dpi = reinterpret_cast<const std::int32_t*>(detail);
            if (created_ && renderer_) renderer_->resize(dpi[0], dpi[1], size[0], size[1]);
            const point d = native_.convert_point({size[0], size[1]}, true);
            resize_root(d.x, d.y);
            raise_on(this, code);
            return;
        }
        case event_id::focus_gained:
        case event_id::focus_lost:
            if (enabled(focus_)) raise_on(focus_, code);
            raise_on(this, code);
            return;
        case event_id::drag_drop: {
            // A widget that was entered is later left or dropped on: a place
            // that does not take the drag, the drag leaving the window and a
            // drop all end the drag target, so the next drag enters anew.
            widget* s = hit_test(get_cursor_position(root_.get()));
            // detail 1 is a move over the window. Entering a new enabled widget sends leave
            // (detail 2) to the old target and enter (detail 1) to the new one. A disabled widget
            // under the cursor keeps the old target.
            if (detail == 1) {
                if (s != drag_target_ && enabled(s)) {
                    if (drag_target_) raise_on(drag_target_, code, 0, 2);
                    raise_on(s, code, 0, 1);
                    drag_target_ = s;
                }
            } else {
                // Example: a drop (detail 0) on the widget already entered sends it only the drop
                // with data; a drop elsewhere first sends the old target a leave.
                if (enabled(drag_target_) && (detail == 2 || drag_target_ != s)) raise_on(drag_target_, code, 0, 2);
                drag_target_ = nullptr;
                if (detail == 0 && enabled(s)) raise_on(s, code, data, 0);
            }
            raise_on(this, code, data, 0);
            return;
        }
        case event_id::ime_composition:
            // Composition goes only to the focused widget, never to the window.
            if (enabled(focus_)) raise_on(focus_, code, data);
            return;
        case event_id::session_locked:
        case event_id::session_unlocked:
            raise_on(this, code);
            return;
        default:
            return;
    }
}

// ---- painting ---------------------------------------------------------

void window::invalidate(const rect& d) {
    if (!native_.hwnd) return;
    // Widget geometry is in DIPs, the window's update region in pixels:
    // round outwards so no partly covered pixel is left stale.
    const double fx = native_.dpi_x / 96.0, fy = native_.dpi_y / 96.0;
    RECT px{LONG(std::floor(d.x * fx)), LONG(std::floor(d.y * fy)), LONG(std::ceil((d.x + d.width) * fx)),
            LONG(std::ceil((d.y + d.height) * fy))};
    // FALSE leaves the background unerased. Example at 144 DPI: x 3 and width 5 give pixels
    // floor(4.5) = 4 to ceil(12) = 12.
    InvalidateRect(native_.hwnd, &px, FALSE);
}

void window::update_now() {
    // Paints any pending update region right away, before this call returns.
    if (native_.hwnd) UpdateWindow(native_.hwnd);
}

void window::paint_update(const RECT& px) {
    // Pixels are converted back to DIPs, rounding outwards. Example at 144 DPI: pixel 5 to 10
    // becomes DIP 3 to 7.
    const double fx = 96.0 / native_.dpi_x, fy = 96.0 / native_.dpi_y;
    const RECT dips{LONG(std::floor(px.left * fx)), LONG(std::floor(px.top * fy)),
                    LONG(std::ceil(px.right * fx)), LONG(std::ceil(px.bottom * fy))};
    paint_widget(*root_, dips);
}

void window::paint_widget(widget& w, const RECT& update) {
    if (renderer_) paint_widget(*renderer_, w, update);
}

// Saves and restores the renderer, origin and scale around each widget, so nested calls leave the
// caller's state unchanged, even when painting into another renderer. paint_scale_ accumulates the
// scales of the ancestors.
void window::paint_widget(renderer& r, widget& w, const RECT& u) {
    if (!w.is_visible(true)) return;
    renderer* const saved_renderer = painting_;
    painting_ = &r;
    const point saved_origin = paint_origin_;
    const float saved_scale = paint_scale_;
    paint_scale_ = saved_scale * (w.parent() ? w.parent()->scale : 1.0f);
    paint_origin_.x += round_half_away(w.bounds().x * double(paint_scale_));
    paint_origin_.y += round_half_away(w.bounds().y * double(paint_scale_));
    const LONG left = paint_origin_.x, top = paint_origin_.y;
    const LONG right = left + round_half_away(w.bounds().width * double(w.scale));
    const LONG bottom = top + round_half_away(w.bounds().height * double(w.scale));
    // A widget outside the update rectangle is skipped along with its children, even when those
    // children extend beyond its box.
    if (u.left < right && u.top < bottom && left < u.right && top < u.bottom) {
        // A false begin means the frame is skipped: nothing is drawn and end_widget must not be
        // called.
        if (r.begin_widget(w, u)) {
            raise_on(&w, event_id::paint);
            // Iterates over a copy, so a paint handler that changes the children list does not
            // disturb this loop. paint_end comes after the children and so draws over them.
            for (widget* c : std::vector<widget*>(w.children())) paint_widget(r, *c, u);
            raise_on(&w, event_id::paint_end);
            r.end_widget();
        }
    }
    paint_origin_ = saved_origin;
    paint_scale_ = saved_scale;
    painting_ = saved_renderer;
}

bool window::render_to_pixels(std::vector<std::uint8_t>& bgra, std::int32_t& width, std::int32_t& height) {
    RECT rc{};
    if (!native_.hwnd || !GetClientRect(native_.hwnd, &rc)) return false;
    width = rc.right;
    height = rc.bottom;
    bitmap_canvas canvas(width, height, native_.dpi_x);
    // The update rectangle reaches one DIP past the converted size, so the last row and column
    // fall inside it.
    const RECT all{0, 0, pixels_to_dips(width, native_.dpi_x) + 1, pixels_to_dips(height, native_.dpi_y) + 1};
    paint_widget(canvas.draw(), *root_, all);
    bgra = canvas.pixels();
    // Also false when there is no native window or no client rectangle.
    return !bgra.empty();
}

// ---- tooltips ---------------------------------------------------------

#ifndef TWSDK_PLUGIN_BUILD
void window::add_tooltip(widget& w, const rect& region, std::string_view title, std::string_view text) {
    // An entry with neither title nor text is ignored. The first entry remakes the tooltip window
    // and starts a 100 ms timer; that period is the 0.1 s that tooltip_tick adds on each tick.
    if (title.empty() && text.empty()) return;
    if (tooltips_.empty()) {
        tooltip_.reset();
        if (tooltip_factory) tooltip_ = tooltip_factory(*this);
        if (tooltips_enabled && native_.hwnd) SetTimer(native_.hwnd, tooltip_timer, 100, nullptr);
    }
    tooltips_[&w].push_back(tooltip_entry{region, std::string(title), std::string(text)});
}
#endif

void window::remove_tooltips(widget* w) {
    tooltips_.erase(w);
    // The tooltip window may be showing this widget's hint: it must not
    // read the widget once it is gone.
    if (tooltip_ && tooltip_->source() == w) {
        hide_tooltip();
        tooltip_->forget_source();
    }
    if (tooltip_widget_ == w) tooltip_widget_ = nullptr;
    // The timer stops when no widget has hints left; the tooltip window is kept until the next
    // first entry replaces it.
    if (tooltips_.empty() && native_.hwnd) KillTimer(native_.hwnd, tooltip_timer);
}

// Each tick counts 0.1 s. The hint of the first region that contains the cursor (edges included, a
// zero region meaning the whole widget) shows once the cursor has stayed in that region for more
// than 0.75 s and less than 6 s. Example: after a reset, ticks check 0.1, 0.2 and so on, and the
// hint appears on the check at 0.8.
void window::tooltip_tick() {
    widget* h = hover_;
    if (h != tooltip_widget_) {
        tooltip_elapsed_ = 0.0f;
        tooltip_widget_ = h;
        hide_tooltip();
    } else if (h) {
        auto it = tooltips_.find(h);
        if (it != tooltips_.end() && !it->second.empty()) {
            const point p = get_cursor_position(h);
            bool inside = false;
            rect last;
            for (const tooltip_entry& e : it->second) {
                const rect r =
                    e.region.is_zero() ? rect(0, 0, h->bounds().width, h->bounds().height) : e.region;
                last = r;
                if (r.x <= p.x && p.x <= r.x + r.width && r.y <= p.y && p.y <= r.y + r.height) {
                    inside = true;
                    if (r == tooltip_region_) {
                        if (tooltip_elapsed_ > 0.75f && tooltip_elapsed_ < 6.0f && tooltip_ &&
                            !tooltip_->is_shown() && !tooltip_suppressed_) {
                            // The hint appears 5 pixels right of and 20 pixels below the cursor,
                            // in screen coordinates.
                            const point screen = native_.convert_point(get_cursor_position(nullptr), false);
                            tooltip_->show({screen.x + 5, screen.y + 20}, e.title, e.text, h);
                        }
                    } else {
                        tooltip_elapsed_ = 0.0f;
                        tooltip_region_ = r;
                        hide_tooltip();
                    }
                    break;
                }
            }
            if (!inside) {
                tooltip_elapsed_ = 0.0f;
                // Outside every region, the last entry's region is remembered, so entering any
                // other region resets the count again.
                tooltip_region_ = last;
                hide_tooltip();
            }
        }
    }
    tooltip_elapsed_ += 0.1f;
}

// ---- animation --------------------------------------------------------

void window::start_animation(widget& w, std::uint32_t interval_ms) {
    animations_[&w] = true;
    // All animations share one timer id, so the interval of the latest call applies to all of
    // them.
    if (native_.hwnd) SetTimer(native_.hwnd, animation_timer, interval_ms, nullptr);
}

void window::stop_animation(widget* w) {
    auto it = animations_.find(w);
    // Only marks the widget as stopped; animation_tick erases the entry and stops the timer.
    if (it != animations_.end()) it->second = false;
}

void window::animation_tick() {
    std::vector<widget*> done;
    // Iterates over a copy, so set_rect callbacks that change animations_ do not disturb the loop.
    for (auto& [w, active] : std::vector<std::pair<widget*, bool>>(animations_.begin(), animations_.end())) {
        if (!active) {
            done.push_back(w);
            continue;
        }
        const rect& r = w->bounds();
        const rect& t = w->target_bounds();
        // Each tick moves the bounds 70% of the remaining way, truncating toward zero. Example: x
        // 0 toward 100 gives step 30 and x 70, then step 9 and x 91, then step 2. With snap
        // tolerance 2 on x, that last step snaps x to 100.
        const rect step(std::int32_t((t.x - r.x) * 0.3), std::int32_t((t.y - r.y) * 0.3),
                        std::int32_t((t.width - r.width) * 0.3), std::int32_t((t.height - r.height) * 0.3));
        const rect& tol = w->snap_tolerance;
        const bool snap = std::abs(tol.x) >= std::abs(step.x) && std::abs(tol.y) >= std::abs(step.y) &&
                          std::abs(tol.width) >= std::abs(step.width) &&
                          std::abs(tol.height) >= std::abs(step.height);
        if (snap) {
            // A snapped entry is erased on the next tick, and the timer stops one tick after the
            // last animation ends.
            animations_[w] = false;
            w->set_rect(t, false);
        } else {
            w->set_rect(rect(t.x - step.x, t.y - step.y, t.width - step.width, t.height - step.height),
                        false);
        }
    }
    for (widget* w : done) animations_.erase(w);
    if (animations_.empty() && native_.hwnd) KillTimer(native_.hwnd, animation_timer);
}

// ---- widgets going away ------------------------------------------------

void window::forget_widget(widget* w) {
    // Clears every pointer this window holds to w, so no later event, tick or tooltip reaches it.
    // The shared capture is cleared only when it is w.
    if (caption_widget == w) caption_widget = nullptr;
    remove_tooltips(w);
    animations_.erase(w);
    tab_order_.erase(std::remove(tab_order_.begin(), tab_order_.end(), w), tab_order_.end());
    if (hover_ == w) {
        hover_ = nullptr;
        tooltip_suppressed_ = false;
    }
    if (focus_ == w) focus_ = nullptr;
    if (wheel_target_ == w) wheel_target_ = nullptr;
    if (drag_target_ == w) drag_target_ = nullptr;
    if (captured == w) captured = nullptr;
}

}  // namespace twsdk::ui
