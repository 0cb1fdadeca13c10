/*
 * Saves the shot as a PNG, then reads back both it and the golden picture as 8-bit RGBA. It counts
 * the pixels whose largest red, green or blue difference exceeds 32. Alpha is never compared.
 */
#include "golden_picture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/png_io.h"
#include "sample_window.h"

namespace wintk_test {

void ExpectMatchesGolden(Gdiplus::Bitmap& shot, const std::string& saved, const std::string& golden) {
  const size_t slash = saved.find_last_of("/\\");
  // Only the innermost folder is created. The result is ignored, so an existing folder does no
  // harm.
  if (slash != std::string::npos) CreateDirectoryA(saved.substr(0, slash).c_str(), nullptr);
  ASSERT_TRUE(SaveBitmapPng(shot, saved));

  RgbaImage expected, actual;
  ASSERT_TRUE(ReadPngRgba8(golden, &expected))
      << "no golden picture: look at " << saved << " and copy it to " << golden;
  ASSERT_TRUE(ReadPngRgba8(saved, &actual));
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  size_t differing = 0;
  int worst = 0;
  for (size_t i = 0; i < expected.pixels.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c)
      d = std::max(d, std::abs(int(expected.pixels[i + c]) - int(actual.pixels[i + c])));
    worst = std::max(worst, d);
    differing += d > 32;
  }
  const size_t pixels = expected.pixels.size() / 4;
  // The limit uses integer division. For example, 320 x 200 is 64000 pixels, so up to 128 may
  // differ.
  EXPECT_LE(differing, pixels / 500) << "of " << pixels << " pixels, worst difference " << worst << "; see "
                                     << saved;
}

}  // namespace wintk_test
