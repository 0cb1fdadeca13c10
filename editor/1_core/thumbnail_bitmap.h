// The bitmap type a catalogue entry owns as its thumbnail. On Windows it is
// the toolkit's GDI+ bitmap; the native build (sanitizer tests of the
// catalogue) draws no pictures, so there it is an owning pointer to an empty
// stand-in that is always null.
#pragma once

#include <memory>

#ifdef _WIN32
#include "wintk/bitmap.h"
#else
namespace Gdiplus {
class Bitmap {};
}  // namespace Gdiplus
using TWBitmap = std::unique_ptr<Gdiplus::Bitmap>;
#endif
