// Conversions between GDI bitmaps and the toolkit's GDI+ bitmaps, shared by
// window capture and off-screen rendering.
#pragma once

#include "wintk/bitmap.h"

// A 32-bit ARGB copy of the top-left width x height pixels of a GDI bitmap
// (opaque); empty when the pixels cannot be read.
TWBitmap BitmapFromGdiBitmap(HBITMAP source, int width, int height);
