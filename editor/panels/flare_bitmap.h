// Flare pictures of the editor: the preview, the stack's thumbnails, the
// preset and texture browsers' tiles all come from one routine.
#pragma once

#include "wintk/bitmap.h"

class LVPreviewWindow;
struct Flare;

// Renders `flare` (null: the preview's document) into `bitmap` at the
// bitmap's size, the light at 30 % / 30 % of it, at 100 % brightness and
// scale, on black. A flare of one element shows that element alone (made
// visible, and 3.5 times as bright unless it is a Glow or a Streak, as
// thumbnails show it); with `followPreviewLight` it takes the document's
// global colour, as the stack's thumbnails do. `preview` may be null: then
// only a given flare draws, and nothing (black) without one. A bitmap
// without pixels is left alone.
void RenderFlareBitmap(LVPreviewWindow* preview, TWBitmap* bitmap, const Flare* flare, bool followPreviewLight);
