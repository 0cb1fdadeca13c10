// The editor's flare pictures: a flare rendered on the CPU into a bitmap of
// a thumbnail's size, the light at 30 % / 30 %.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "editor/4_panels/flare_bitmap.h"
#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/param_ids.h"
#include "wintk/gdiplus_api.h"
#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

constexpr int kWidth = 81, kHeight = 52;  // a stack header's thumbnail

class FlareBitmapTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    CreateSolidBitmap(bitmap_, kWidth, kHeight);
    ASSERT_TRUE(bitmap_);
    // White first, so a picture that is not drawn shows.
    Gdiplus::Graphics(bitmap_.get()).Clear(Gdiplus::Color(255, 255, 255, 255));
  }

  int Brightest(int x0, int y0, int x1, int y1) {
    int brightest = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Gdiplus::Color c;
        bitmap_->GetPixel(x, y, &c);
        EXPECT_EQ(c.GetA(), 255);
        brightest = std::max({brightest, int(c.GetR()), int(c.GetG()), int(c.GetB())});
      }
    return brightest;
  }
  int BrightestAnywhere() { return Brightest(0, 0, kWidth, kHeight); }
  // The sum of every channel of every pixel.
  int64_t Light() {
    int64_t sum = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        Gdiplus::Color c;
        bitmap_->GetPixel(x, y, &c);
        sum += c.GetR() + c.GetG() + c.GetB();
      }
    return sum;
  }

  TWBitmap bitmap_;
};

TEST_F(FlareBitmapTest, AGlowShinesAroundTheLightAtThirtyPercent) {
  Flare flare;
  ASSERT_NE(AddElement(&flare, kElementGlow), nullptr);
  RenderFlareBitmap(nullptr, &bitmap_, &flare, false);
  const int lightX = kWidth * 3 / 10, lightY = kHeight * 3 / 10;
  const int nearLight = Brightest(lightX - 1, lightY - 1, lightX + 2, lightY + 2);
  EXPECT_GT(nearLight, 60);
  // Fading away from the light: the far corner is darker.
  EXPECT_LT(Brightest(kWidth - 3, kHeight - 3, kWidth, kHeight), nearLight);
}

TEST_F(FlareBitmapTest, HiddenElementsDrawNothingButALoneElementShowsAnyway) {
  Flare twoHidden;
  for (int i = 0; i < 2; ++i) AddElement(&twoHidden, kElementGlow)->hidden = 1;
  RenderFlareBitmap(nullptr, &bitmap_, &twoHidden, false);
  EXPECT_EQ(BrightestAnywhere(), 0);

  // A stack row's thumbnail shows its element whether or not it is hidden.
  Flare oneHidden;
  AddElement(&oneHidden, kElementGlow)->hidden = 1;
  RenderFlareBitmap(nullptr, &bitmap_, &oneHidden, false);
  EXPECT_GT(BrightestAnywhere(), 60);
  EXPECT_EQ(oneHidden.elements[0]->hidden, 1) << "the caller's flare is not changed";
}

TEST_F(FlareBitmapTest, EmptyFlareOrNothingToDrawGivesBlack) {
  Flare empty;
  RenderFlareBitmap(nullptr, &bitmap_, &empty, false);
  EXPECT_EQ(BrightestAnywhere(), 0);
  Gdiplus::Graphics(bitmap_.get()).Clear(Gdiplus::Color(255, 255, 255, 255));
  RenderFlareBitmap(nullptr, &bitmap_, nullptr, true);
  EXPECT_EQ(BrightestAnywhere(), 0);
  // Nothing to draw into: nothing happens.
  TWBitmap none;
  RenderFlareBitmap(nullptr, &none, &empty, false);
  RenderFlareBitmap(nullptr, nullptr, &empty, false);
}

TEST_F(FlareBitmapTest, ALoneElementOtherThanGlowOrStreakIsDrawnBrighter) {
  // The same Ring once alone and once beside a hidden Glow (drawn as it is).
  Flare alone, beside;
  AddElement(&alone, kElementRing);
  AddElement(&beside, kElementRing);
  AddElement(&beside, kElementGlow)->hidden = 1;
  RenderFlareBitmap(nullptr, &bitmap_, &beside, false);
  const int64_t asItIs = Light();
  RenderFlareBitmap(nullptr, &bitmap_, &alone, false);
  const int64_t asThumbnail = Light();
  ASSERT_GT(asItIs, 0);
  EXPECT_GT(asThumbnail, asItIs * 2);
  EXPECT_EQ(FindParam(alone.elements[0].get(), pid::kBrightness)->value.f,
            FindParam(beside.elements[0].get(), pid::kBrightness)->value.f);
}

}  // namespace

namespace {

// A Glow or a Streak alone is already all light: its thumbnail keeps its
// brightness, drawn exactly as beside a hidden element.
TEST_F(FlareBitmapTest, ALoneGlowOrStreakKeepsItsBrightness) {
  for (const int32_t type : {kElementGlow, kElementStreak}) {
    SCOPED_TRACE(type);
    Flare alone, beside;
    AddElement(&alone, type);
    AddElement(&beside, type);
    AddElement(&beside, kElementRing)->hidden = 1;
    RenderFlareBitmap(nullptr, &bitmap_, &beside, false);
    const int64_t asItIs = Light();
    ASSERT_GT(asItIs, 0);
    RenderFlareBitmap(nullptr, &bitmap_, &alone, false);
    EXPECT_EQ(Light(), asItIs);
  }
}

}  // namespace
