// GDI+ bitmaps as the toolkit hands them around: one owning pointer that the
// bitmap functions replace (the old bitmap goes first) or leave empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "wintk/gdiplus_api.h"

using TWBitmap = std::unique_ptr<Gdiplus::Bitmap>;

inline void ReleaseBitmap(TWBitmap& bitmap) { bitmap.reset(); }

// A 32-bit ARGB bitmap of the size, opaque black. Empty for a size below 1.
void CreateSolidBitmap(TWBitmap& bitmap, int32_t width, int32_t height);

// Decodes an image file held in memory (the plug-in's embedded PNGs). The
// result owns its pixels: it depends neither on `bytes` nor on any memory of
// the call once it returns. Anything that is not a decodable image of at
// most kMaxBitmapPixels leaves `bitmap` empty.
void LoadBitmapFromMemory(TWBitmap& bitmap, const void* bytes, size_t byteCount);

constexpr int64_t kMaxBitmapPixels = 64ll * 1024 * 1024;
