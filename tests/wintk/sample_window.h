// A window with one of every kind of toolkit object, laid out by nested
// sizers: the picture of the screenshot test and of the sample program.
#pragma once

#include <memory>
#include <string>

#include "wintk/bitmap.h"
#include "wintk/tw_object.h"

namespace wintk_test {

constexpr TWSize kSampleSize{320, 200};

std::unique_ptr<TWWindow> BuildSampleWindow();

// Writes a toolkit bitmap as a PNG file; false when it cannot.
bool SaveBitmapPng(Gdiplus::Bitmap& bitmap, const std::string& path);

}  // namespace wintk_test
