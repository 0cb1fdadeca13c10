// Compares a window's picture with a golden one with its texts masked: text
// pixels depend on the font rasteriser, so regions of text are painted one
// flat colour before the comparison. The unmasked picture is kept under
// build/screenshots/editor/ for a person to look at, the masked one under
// build/screenshots/editor/masked/ (that is what the golden holds).
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "golden_picture.h"
#include "sample_window.h"
#include "wintk/bitmap.h"

namespace editor_test {

struct MaskRect {
  int x, y, width, height;
};

inline void MaskRects(Gdiplus::Bitmap& picture, std::initializer_list<MaskRect> rects) {
  Gdiplus::Graphics graphics(&picture);
  Gdiplus::SolidBrush mask(Gdiplus::Color(255, 255, 0, 255));
  for (const MaskRect& r : rects) graphics.FillRectangle(&mask, r.x, r.y, r.width, r.height);
}

// `file` is the picture's file name, the same under every folder.
inline void ExpectMaskedMatchesGolden(Gdiplus::Bitmap& shot, const char* file, std::initializer_list<MaskRect> texts) {
  const std::string folder = std::string(LV_SCREENSHOT_DIR) + "/editor";
  CreateDirectoryA(LV_SCREENSHOT_DIR, nullptr);
  CreateDirectoryA(folder.c_str(), nullptr);
  EXPECT_TRUE(wintk_test::SaveBitmapPng(shot, folder + "/" + file));
  MaskRects(shot, texts);
  wintk_test::ExpectMatchesGolden(shot, folder + "/masked/" + file, std::string(LV_EDITOR_GOLDEN_DIR) + "/" + file);
}

}  // namespace editor_test
