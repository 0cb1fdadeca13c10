// The preview's arithmetic: where a background fits, where the light falls
// on it, and the guides overlay, whose every pixel stays inside the bitmap
// however small it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "editor/1_core/preview_geometry.h"

namespace {

TEST(PreviewGeometryTest, GuideFramesBySize) {
  struct Case {
    int32_t width, height;
    int32_t left, right, top, bottom, left43, right43, tick;
  } const cases[] = {
      // Narrower than 16:9 at full height: the frame spans the width.
      {400, 300, 0, 398, 37, 262, 50, 350, 10},
      // Wider than 16:9: full height, centred across, the 4:3 lines inside.
      {1000, 300, 233, 766, 0, 300, 300, 700, 10},
      // Exactly 16:9.
      {1600, 900, 0, 1598, 0, 900, 200, 1400, 30},
      // One and two rows: nothing of the frame may leave the bitmap.
      {201, 1, 100, 101, 0, 1, 100, 101, 0},
      {201, 2, 99, 102, 0, 2, 99, 101, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const GuideFrame g = GuidesFor(c.width, c.height);
    EXPECT_EQ(g.left, c.left);
    EXPECT_EQ(g.right, c.right);
    EXPECT_EQ(g.top, c.top);
    EXPECT_EQ(g.bottom, c.bottom);
    EXPECT_EQ(g.left43, c.left43);
    EXPECT_EQ(g.right43, c.right43);
    EXPECT_EQ(g.tick, c.tick);
  }
}

TEST(PreviewGeometryTest, PicturesFitWithoutDistortion) {
  struct Case {
    int32_t width, height;
    float aspect;
    FittedPicture fit;
  } const cases[] = {
      {400, 300, 1000.0f / 500.0f, {0, 50, 400, 200}},  // 50-pixel bands above and below
      {400, 300, 500.0f / 1000.0f, {125, 0, 150, 300}},  // bands at the sides
      {400, 300, 4.0f / 3.0f, {0, 0, 400, 300}},
      {400, 300, 0.0f, {0, 0, 400, 300}},  // no picture size: the whole preview
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " aspect " << c.aspect);
    const FittedPicture fit = FitPicture(c.width, c.height, c.aspect);
    EXPECT_EQ(fit.left, c.fit.left);
    EXPECT_EQ(fit.top, c.fit.top);
    EXPECT_EQ(fit.width, c.fit.width);
    EXPECT_EQ(fit.height, c.fit.height);
  }
  // The light at the preview's centre is at the fitted picture's centre; at
  // the top edge it lies above the picture.
  const FittedPicture fit = FitPicture(400, 300, 2.0f);
  FittedLight light = LightOnPicture(400, 300, fit, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(light.pixelX, 200);
  EXPECT_FLOAT_EQ(light.pixelY, 100);
  EXPECT_FLOAT_EQ(light.x, 0.5f);
  EXPECT_FLOAT_EQ(light.y, 0.5f);
  light = LightOnPicture(400, 300, fit, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(light.pixelY, -50);
  EXPECT_LT(light.y, 0);
}

// A bitmap between guard bytes: rows of `width` pixels plus slack, filled
// with one grey.
struct GuardedBitmap {
  static constexpr size_t kGuard = 64;
  static constexpr uint8_t kGuardByte = 0xA5;
  GuardedBitmap(int32_t w, int32_t h, int32_t rowPixels) : width(w), height(h), rowBytes(rowPixels * 4) {
    bytes.assign(kGuard + size_t(rowBytes) * size_t(h) + kGuard, kGuardByte);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < rowPixels; ++x)
        for (int c = 0; c < 4; ++c) *At(x, y, c) = x < w ? 100 : kGuardByte;
  }
  uint8_t* Pixels() { return bytes.data() + kGuard; }
  uint8_t* At(int32_t x, int32_t y, int c) { return Pixels() + ptrdiff_t(y) * rowBytes + x * 4 + c; }
  // Guard bytes, the slack at each row's end and every alpha byte untouched.
  void ExpectOnlyColourBytesInsideChanged() {
    for (size_t i = 0; i < kGuard; ++i) {
      ASSERT_EQ(bytes[i], kGuardByte) << "before the bitmap, byte " << i;
      ASSERT_EQ(bytes[bytes.size() - 1 - i], kGuardByte) << "after the bitmap";
    }
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) ASSERT_EQ(*At(x, y, 3), 100) << "alpha of " << x << "," << y;
      for (int32_t x = width; x < rowBytes / 4; ++x)
        for (int c = 0; c < 4; ++c) ASSERT_EQ(*At(x, y, c), kGuardByte) << "slack of row " << y;
    }
  }
  int32_t width, height, rowBytes;
  std::vector<uint8_t> bytes;
};

TEST(PreviewGeometryTest, GuidesStayInsideBitmapsOfEverySize) {
  const struct {
    int32_t width, height;
  } sizes[] = {{201, 1}, {201, 2}, {201, 3}, {1, 1}, {2, 2}, {400, 300}, {1000, 300}, {300, 1000}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    GuardedBitmap bitmap(size.width, size.height, size.width + 3);
    DrawGuides(bitmap.Pixels(), bitmap.rowBytes, size.width, size.height);
    bitmap.ExpectOnlyColourBytesInsideChanged();
  }
}

TEST(PreviewGeometryTest, GuidesBrightenTheFrameAndDimItsInnerEdge) {
  GuardedBitmap bitmap(400, 300, 400);
  DrawGuides(bitmap.Pixels(), bitmap.rowBytes, 400, 300);
  // 100 becomes 100 / 2 + 127 on a bright line, 100 / 2 + 32 on a dim one.
  const uint8_t bright = 177, dim = 82, untouched = 100;
  EXPECT_EQ(*bitmap.At(100, 37, 0), bright) << "the frame's top";
  EXPECT_EQ(*bitmap.At(100, 38, 1), dim) << "the dim row inside it";
  EXPECT_EQ(*bitmap.At(100, 261, 2), bright) << "the frame's bottom";
  EXPECT_EQ(*bitmap.At(100, 260, 2), dim);
  EXPECT_EQ(*bitmap.At(50, 100, 0), bright) << "a 4:3 line";
  EXPECT_EQ(*bitmap.At(351, 100, 0), dim) << "beside the other";
  EXPECT_EQ(*bitmap.At(0, 100, 0), bright) << "the left side";
  EXPECT_EQ(*bitmap.At(398, 100, 0), bright) << "the right side";
  EXPECT_EQ(*bitmap.At(399, 100, 0), dim);
  EXPECT_EQ(*bitmap.At(100, 36, 0), untouched) << "above the frame";
  EXPECT_EQ(*bitmap.At(100, 262, 0), untouched) << "below the frame";
  // Ticks of 10 pixels across the centre row at the left side, not beyond.
  EXPECT_EQ(*bitmap.At(9, 150, 0), bright);
  EXPECT_EQ(*bitmap.At(9, 151, 0), dim);
  EXPECT_EQ(*bitmap.At(10, 150, 0), untouched);
  // The centre column's tick below the top.
  EXPECT_EQ(*bitmap.At(200, 47, 0), bright);
  EXPECT_EQ(*bitmap.At(201, 47, 0), dim);
  EXPECT_EQ(*bitmap.At(200, 48, 0), untouched);
}

TEST(PreviewGeometryTest, ScreenCombinationNeverExceedsWhite) {
  EXPECT_EQ(ScreenOver(0, 0), 0);
  EXPECT_EQ(ScreenOver(255, 0), 255);
  EXPECT_EQ(ScreenOver(0, 200), 200);
  EXPECT_EQ(ScreenOver(255, 255), 255);
  EXPECT_EQ(ScreenOver(128, 128), 191);  // 256 - 64.25, truncated
}

}  // namespace
