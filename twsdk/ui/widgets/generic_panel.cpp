/*
 * Paints a plain panel from its style sheet, as a filled background with a border. The constructor
 * connects the paint event to paint and answers any style change with a non-immediate redraw, so
 * the next paint reads the new colours and border width.
 */
#include "twsdk/ui/widgets/generic_panel.h"

#include "twsdk/ui/widgets/widget_support.h"

namespace twsdk::ui {

generic_panel::generic_panel() {
    auto& events = event_registry::instance();
    events.connect(this, this, event_id::paint, &generic_panel::paint);
    events.connect(this, this, event_id::style_changed, [this](const event_info&) { redraw(false); });
}

void generic_panel::paint() {
    renderer& r = painter_of(*this);
    const rect all(0, 0, bounds().width, bounds().height);
    r.set_fill_color(style.get_color("default_back_color"));
    r.fill_rect(all);
    r.set_stroke_style(0);
    r.set_stroke(style.get_color("default_border_color"), style.get_float("default_border_width"));
    r.draw_rect(all);
}

}  // namespace twsdk::ui
