// What the widgets share beyond the widget base: the renderer they paint
// with, the half-transparent look of a disabled widget, the pointer test of
// a pressed control, hover and style-change bookkeeping. Pointer capture
// and key state come from platform/cursors.h.
#pragma once

#include "twsdk/ui/core/styles.h"
#include "twsdk/ui/platform/cursors.h"
#include "twsdk/ui/platform/renderer.h"
#include "twsdk/ui/widgets/widget.h"

namespace twsdk::ui {

// The renderer of the paint in progress (or the window's own, for measuring).
renderer& painter_of(const widget& w);

// A colour at half its alpha when the widget is not effectively enabled.
color dimmed(const widget& w, color c);

// Whether the pointer lies on the widget, right and bottom edges included.
bool pointer_inside(const widget& w);

// Whether a style_changed event names the key (compared by hash).
bool changed_key_is(const event_info& e, const style_key& key);

// Keeps hover equal to whether the pointer is over the widget, repainting
// at each change (mouse_enter and mouse_leave).
void track_hover(widget& w, bool& hover);

}  // namespace twsdk::ui
