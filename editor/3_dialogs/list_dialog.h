// What the editor's two list dialogs (the save-preset dialog and the texture
// browser) share: a scrolled list in a viewport at the top, its scroll bar
// at the right edge, and a band of buttons below a three-line rule.
#pragma once

#include "wintk/tw_object.h"

class LVScrollBar;
class TWPainter;
struct TWKeyEvent;

// Places `bar` at the dialog's right edge, from the top down to the band
// of `bandHeight` pixels at the bottom, and lays the dialog out.
void LayOutListScrollBar(TWWindow* dialog, LVScrollBar* bar, int bandHeight);

// A wheel turned over `dialog` scrolls its list (a twelfth of the wheel's
// value) and goes no further; other input passes.
void WheelListDialog(TWWindow* dialog, LVScrollBar* bar, TWKeyEvent& event);

// The dialog's ground: `listFill` everywhere, the rule below the list (rows
// `listBottom` to `listBottom` + 2) and `bandFill` below it.
void PaintListDialogGround(TWPainter& painter, TWSize size, TWColor listFill, int listBottom, TWColor bandFill);
