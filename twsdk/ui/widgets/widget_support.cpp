/*
 * Gives widgets their window's renderer, halves alpha while a widget is disabled, tests the
 * pointer against the widget's size with edges included, matches a style-change key and keeps a
 * hover flag in step with the mouse.
 */
#include "twsdk/ui/widgets/widget_support.h"

#include "twsdk/ui/platform/cursors.h"
#include "twsdk/ui/platform/window.h"

namespace twsdk::ui {

renderer& painter_of(const widget& w) {
    return *w.owner_window()->get_renderer();
}

color dimmed(const widget& w, color c) {
    if (!w.is_enabled(true)) c.a *= 0.5f;
    return c;
}

bool pointer_inside(const widget& w) {
    const point p = get_cursor_position(&w);
    // The test is inclusive on both ends, so a widget 100 wide accepts x from 0 to 100.
    return p.x >= 0 && p.y >= 0 && p.x <= w.bounds().width && p.y <= w.bounds().height;
}

bool changed_key_is(const event_info& e, const style_key& key) {
    const auto* changed = reinterpret_cast<const style_key*>(e.data);
    return changed && *changed == key;
}

void track_hover(widget& w, bool& hover) {
    auto& events = event_registry::instance();
    for (const event_id id : {event_id::mouse_enter, event_id::mouse_leave})
        events.connect(&w, &w, id, [&w, &hover, id](const event_info&) {
            // hover is captured by reference, so the bool must outlive these connections.
            hover = id == event_id::mouse_enter;
            w.redraw(false);
        });
}

}  // namespace twsdk::ui
