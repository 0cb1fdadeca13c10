// Input as a user gives it to the plug-in's windows: buttons found by the
// name their windows carry, pressed with the left mouse button; menus
// opened at a point with the pointer placed there, their items chosen with
// the keyboard. Every message is posted, so the window's own (modal) loop
// handles it as it would the user's.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace fxhost {

// The descendant window of `window` whose window text is `label` (a shown
// one), or null.
HWND FindLabelled(HWND window, const std::wstring& label);

// Presses and releases the left button over a client point of `target`.
void PostClick(HWND target, int x, int y);

// Presses the button named `label` inside `window`; false when there is none.
bool PressButton(HWND window, const std::wstring& label);

// Puts the pointer at a client point of `window` (the display's pointer,
// shared with other programs: it is placed again until it is there) and
// presses the left button over the deepest child window under it, as a
// click there does. Keys in `then` are queued between the press and the
// release for the loop that the press may open (a popup menu reads them from
// this thread's queue). False when the pointer could not be placed.
bool ClickAt(HWND window, POINT client, const std::vector<UINT>& then = {});

}  // namespace fxhost
