// The pictures drawn at build time decode at their buttons' sizes, and
// each state looks different where it should.
#include <gtest/gtest.h>

#include <algorithm>
#include "editor/2_controls/button_pictures.h"
#include "wintk/bitmap.h"
#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

// One table row: the picture's name, used only for the failure trace, its PNG bytes and their
// count, and the width and height it must decode to.
struct PictureCase {
  const char* name;
  const unsigned char* png;
  size_t bytes;
  int width, height;
};

// Stringizes the name for the trace and pairs each picture array with its name##Bytes length, so
// every picture listed here needs a matching Bytes constant in the header.
#define LV_PICTURE(name, w, h) {#name, name, name##Bytes, w, h}
const PictureCase kPictures[] = {
    LV_PICTURE(kMenuButtonPng, 28, 28),        LV_PICTURE(kMenuButtonPressedPng, 28, 28),
    LV_PICTURE(kSavePresetPng, 100, 26),       LV_PICTURE(kSavePresetPressedPng, 100, 26),
    LV_PICTURE(kSavePresetHoverPng, 100, 26),  LV_PICTURE(kBlendAddPng, 39, 21),
    LV_PICTURE(kBlendAddOnPng, 39, 21),        LV_PICTURE(kBlendAddHoverPng, 39, 21),
    LV_PICTURE(kBlendScreenPng, 38, 21),       LV_PICTURE(kBlendScreenOnPng, 38, 21),
    LV_PICTURE(kBlendScreenHoverPng, 38, 21),  LV_PICTURE(kHidePng, 51, 16),
    LV_PICTURE(kHideOnPng, 51, 16),            LV_PICTURE(kHideHoverPng, 51, 16),
    LV_PICTURE(kSoloPng, 51, 16),              LV_PICTURE(kSoloOnPng, 51, 16),
    LV_PICTURE(kSoloHoverPng, 51, 16),         LV_PICTURE(kDeletePng, 18, 16),
    LV_PICTURE(kDeletePressedPng, 18, 16),     LV_PICTURE(kDeleteHoverPng, 18, 16),
    LV_PICTURE(kBrightnessIconPng, 16, 16),    LV_PICTURE(kScaleIconPng, 16, 16),
    LV_PICTURE(kResetPng, 78, 16),             LV_PICTURE(kResetPressedPng, 78, 16),
    LV_PICTURE(kResetHoverPng, 78, 16),
};
#undef LV_PICTURE

class ButtonPicturesTest : public ToolkitTest {};

TEST_F(ButtonPicturesTest, EveryPictureDecodesAtItsButtonsSize) {
  for (const PictureCase& c : kPictures) {
    // The loop checks all 25 pictures in one test, so the trace names the picture behind any
    // failure.
    SCOPED_TRACE(c.name);
    TWBitmap bitmap;
    LoadBitmapFromMemory(bitmap, c.png, c.bytes);
    // Stops at the first picture that does not decode, so the size checks below never run on an
    // empty bitmap.
    ASSERT_TRUE(bitmap);
    // The casts make the bitmap's unsigned sizes compare as int with the table's sizes.
    EXPECT_EQ(int(bitmap->GetWidth()), c.width);
    EXPECT_EQ(int(bitmap->GetHeight()), c.height);
  }
}

TEST_F(ButtonPicturesTest, StatesDifferWhereTheyShouldAndAgreeWhereTheyShould) {
  // Compares the lengths first, so std::equal never reads past the end of the shorter array.
  const auto same = [](const unsigned char* a, size_t aBytes, const unsigned char* b, size_t bBytes) {
    return aBytes == bBytes && std::equal(a, a + aBytes, b);
  };
  // Save preset, delete and reset use the same bytes for pressed as for their normal state.
  EXPECT_TRUE(same(kSavePresetPng, kSavePresetPngBytes, kSavePresetPressedPng, kSavePresetPressedPngBytes));
  EXPECT_TRUE(same(kDeletePng, kDeletePngBytes, kDeletePressedPng, kDeletePressedPngBytes));
  EXPECT_TRUE(same(kResetPng, kResetPngBytes, kResetPressedPng, kResetPressedPngBytes));
  // Hover and on states, the two blend modes, and hide versus solo must each differ in at least
  // one byte.
  EXPECT_FALSE(same(kSavePresetPng, kSavePresetPngBytes, kSavePresetHoverPng, kSavePresetHoverPngBytes));
  EXPECT_FALSE(same(kBlendAddPng, kBlendAddPngBytes, kBlendAddOnPng, kBlendAddOnPngBytes));
  EXPECT_FALSE(same(kBlendAddPng, kBlendAddPngBytes, kBlendAddHoverPng, kBlendAddHoverPngBytes));
  EXPECT_FALSE(same(kBlendAddPng, kBlendAddPngBytes, kBlendScreenPng, kBlendScreenPngBytes));
  EXPECT_FALSE(same(kHidePng, kHidePngBytes, kSoloPng, kSoloPngBytes));
  EXPECT_FALSE(same(kHidePng, kHidePngBytes, kHideOnPng, kHideOnPngBytes));
  EXPECT_FALSE(same(kDeletePng, kDeletePngBytes, kDeleteHoverPng, kDeleteHoverPngBytes));
}

}  // namespace
