// The pointer: system cursors chosen by index, and the one function through
// which the toolkit reads the pointer position, with a relative drag mode
// that holds the pointer in place and accumulates its movement.
#pragma once

#include <windows.h>

#include <cstdint>

#include "twsdk/ui/core/geometry.h"

namespace twsdk::ui {

class widget;

// 0 arrow, 1 cross, 2 size west-east, 3 size north-south, 4 and 7 size
// north-west/south-east, 5 I-beam, 6 hand, 8 size north-east/south-west,
// 9 the first application cursor. Anything else leaves the cursor alone.
void set_cursor(std::uint32_t index);
// Cursors an application adds; released at process exit.
void add_application_cursor(HCURSOR cursor);
HCURSOR cursor_handle(std::uint32_t index);

// The pointer in DIPs relative to w's top-left corner (in w's own units), or
// in screen DIPs when w is null or has no window.
point get_cursor_position(const widget* w);

// The DPI of the window under the pointer, set by the window procedure on
// every mouse move; 96 until the first one.
point pointer_dpi();
void set_pointer_dpi(std::int32_t x, std::int32_t y);

// Pointer capture: the widget becomes the toolkit's captured widget and its
// native window takes the system's capture. Giving it back also ends a
// relative drag.
void capture_pointer(widget& w);
void release_pointer();

// Whether a key (a virtual-key code) is held, as the system's key state
// says: the one place widgets read modifier keys.
bool key_is_down(int virtual_key);

// Relative drag: start hides the cursor and holds it at its current place;
// end shows it again and forgets the movement.
void start_relative_drag();
void end_relative_drag();
bool relative_drag_active();
point relative_drag_offset();

}  // namespace twsdk::ui
