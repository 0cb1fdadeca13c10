// Sampling pictures for the CPU texture shapes: the mip chain is the GPU
// texture's, the level of detail is the one a GPU computes from the
// picture's size on the screen, and a shrunk picture is read from the two
// levels around it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/picture_sampling.h"
#include "engine/render/texture_reading.h"

namespace {

constexpr int32_t kOne = 65536;  // one pixel in 16.16

struct Picture {
  int32_t width, height;
  std::vector<uint8_t> bytes;
  Picture(int32_t w, int32_t h, int32_t gap = 0) : width(w), height(h), bytes(static_cast<size_t>((w * 4 + gap) * h)) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 37 + i / 7) & 0xFF);
  }
  PictureView View(int32_t gap = 0) const { return {bytes.data(), width * 4 + gap, width, height}; }
};

}  // namespace

// Levels as the GPU upload makes them (HalvePixels on the packed rows),
// also from rows with a gap between them.
TEST(PictureSampling, TheMipChainIsTheGpusLevels) {
  for (int32_t gap : {0, 12}) {
    const Picture picture(24, 12, gap);
    PictureMips mips;
    std::vector<uint8_t> bytes(PlanPictureMips(24, 12, &mips));
    EXPECT_EQ(bytes.size(), (12u * 6 + 6 * 3 + 3 * 1) * 4);
    BuildPictureMips(picture.View(gap), mips, bytes.data());
    ASSERT_EQ(mips.count, 3);  // 12 x 6, 6 x 3, 3 x 1
    EXPECT_EQ(mips.levels[2].width, 3);
    EXPECT_EQ(mips.levels[2].height, 1);
    std::vector<uint8_t> packed;
    for (int32_t y = 0; y < 12; ++y)
      packed.insert(packed.end(), picture.bytes.begin() + y * (96 + gap), picture.bytes.begin() + y * (96 + gap) + 96);
    std::vector<uint8_t> level(12 * 6 * 4);
    HalvePixels(packed.data(), 24, 12, level.data());
    EXPECT_TRUE(std::equal(level.begin(), level.end(), bytes.begin() + mips.levels[0].offset)) << gap;
    std::vector<uint8_t> next(6 * 3 * 4);
    HalvePixels(level.data(), 12, 6, next.data());
    EXPECT_TRUE(std::equal(next.begin(), next.end(), bytes.begin() + mips.levels[1].offset)) << gap;
  }
  PictureMips none;
  EXPECT_EQ(PlanPictureMips(1, 64, &none), 0u);
  EXPECT_EQ(none.count, 0);
}

// The level of detail from the picture's axes on the screen: log2 of the
// picture pixels per screen pixel along the direction that shrinks most,
// whichever way the picture is turned.
TEST(PictureSampling, TheLevelOfDetailIsTheShrinkOnTheScreen) {
  const float turn = 0.5235988f;  // 30 degrees
  const float c = std::cos(turn), s = std::sin(turn);
  const struct {
    const char* what;
    ScreenAxis u, v;
    float lod;
  } kCases[] = {
      {"at half size", {128, 0}, {0, 72}, 1.0f},
      {"shrunk 1.5 times", {256 / 1.5f, 0}, {0, 144 / 1.5f}, std::log2(1.5f)},
      {"at its size", {256, 0}, {0, 144}, 0.0f},
      {"magnified twice", {512, 0}, {0, 288}, -1.0f},
      {"mirrored", {-128, 0}, {0, -72}, 1.0f},
      {"turned a quarter", {0, 128}, {-72, 0}, 1.0f},
      {"turned 30 degrees", {128 * c, 128 * s}, {-72 * s, 72 * c}, 1.0f},
      {"squeezed across", {256, 0}, {0, 36}, 2.0f},
      {"squeezed along", {32, 0}, {0, 144}, 3.0f},
  };
  for (const auto& k : kCases) EXPECT_NEAR(PictureLevelOfDetail(256, 144, k.u, k.v), k.lod, 1e-4f) << k.what;
  // A turned, squeezed picture shrinks most along neither screen axis: the
  // larger of the two screen directions' shrinks counts.
  const float lod = PictureLevelOfDetail(256, 144, {128 * c, 128 * s}, {-18 * s, 18 * c});
  EXPECT_GT(lod, 1.0f);
  EXPECT_LT(lod, 3.0f);
  EXPECT_EQ(PictureLevelOfDetail(256, 144, {100, 50}, {200, 100}), INFINITY) << "flat";
  EXPECT_TRUE(std::isnan(PictureLevelOfDetail(256, 144, {NAN, 0}, {0, 72})));
}

// Level of detail 0 or less reads the picture bilinearly; 1 reads level 1,
// 1.5 halfway between levels 1 and 2, and beyond the last level the last.
TEST(PictureSampling, TheLevelOfDetailChoosesTheLevels) {
  const Picture picture(64, 32);
  const PictureView view = picture.View();
  PictureMips mips;
  std::vector<uint8_t> bytes(PlanPictureMips(64, 32, &mips));
  BuildPictureMips(view, mips, bytes.data());
  mips.bytes = bytes.data();
  ASSERT_EQ(mips.count, 5);
  const auto level = [&](size_t k) {
    const PictureMips::Level& l = mips.levels[k - 1];
    return PictureView{mips.bytes + l.offset, l.width * 4, l.width, l.height};
  };
  const int32_t x = 21 * kOne + 12345, y = 9 * kOne + 40000;
  const auto same = [](SampledPixel a, SampledPixel b) {
    return std::fabs(a.a - b.a) < 1e-3f && std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f &&
           std::fabs(a.b - b.b) < 1e-3f;
  };
  const SampledPixel zero = SampleSubpixel(view, x, y);
  for (float lod : {0.0f, -2.0f, NAN}) EXPECT_TRUE(same(SampleMipmapped(view, mips, x, y, lod), zero)) << lod;
  const SampledPixel one = SampleSubpixel(level(1), x / 2, y / 2);
  const SampledPixel two = SampleSubpixel(level(2), x / 4, y / 4);
  EXPECT_TRUE(same(SampleMipmapped(view, mips, x, y, 1.0f), one));
  const SampledPixel half = SampleMipmapped(view, mips, x, y, 1.5f);
  EXPECT_NEAR(half.r, 0.5f * (one.r + two.r), 0.05f);
  EXPECT_NEAR(half.g, 0.5f * (one.g + two.g), 0.05f);
  // Just past 0 the picture itself still weighs almost all: no jump.
  const SampledPixel justShrunk = SampleMipmapped(view, mips, x, y, 0.01f);
  EXPECT_NEAR(justShrunk.r, 0.99f * zero.r + 0.01f * one.r, 0.05f);
  const SampledPixel last = SampleSubpixel(level(5), x / 32, y / 32);
  EXPECT_TRUE(same(SampleMipmapped(view, mips, x, y, 10.0f), last));
  EXPECT_TRUE(same(SampleMipmapped(view, mips, x, y, INFINITY), last));
  // Without a chain (a picture too thin for one), or without its bytes, it
  // stays bilinear.
  EXPECT_TRUE(same(SampleMipmapped(view, PictureMips{}, x, y, 3.0f), zero));
  PictureMips absent = mips;
  absent.bytes = nullptr;
  EXPECT_TRUE(same(SampleMipmapped(view, absent, x, y, 3.0f), zero));
}

// A level is read at the picture's position times the level's side over
// the picture's, truncated to 16.16 as the integer quotient is, also on
// sides that do not halve evenly, at positions whose quotient is whole,
// and left of or above the picture (the edge continues there); pictures
// up to the widest the planned reciprocal serves, and wider ones.
TEST(PictureSampling, ALevelIsReadWhereTheQuotientOfTheSidesPutsIt) {
  const struct {
    int32_t width, height;
  } kSizes[] = {{75, 37}, {49, 71}, {1000, 3}, {3, 640}, {513, 257}, {256, 128}, {40000, 2}, {32767, 3}};
  for (const auto& size : kSizes) {
    const Picture picture(size.width, size.height);
    const PictureView view = picture.View();
    PictureMips mips;
    std::vector<uint8_t> bytes(PlanPictureMips(size.width, size.height, &mips));
    BuildPictureMips(view, mips, bytes.data());
    mips.bytes = bytes.data();
    for (int32_t k = 1; k <= mips.count; ++k) {
      const PictureMips::Level& l = mips.levels[k - 1];
      const PictureView level{mips.bytes + l.offset, l.width * 4, l.width, l.height};
      // Whole quotients: multiples of the picture's side over the common
      // factor; then fractions, and negative positions.
      const int64_t wholeX = int64_t(size.width) * 7, wholeY = int64_t(size.height) * 5;
      for (int64_t x : {wholeX, wholeX * 9973, wholeX * kOne / 3, -wholeX, int64_t(17) * kOne + 4321,
                        int64_t(-3) * kOne - 5, int64_t(size.width) * kOne - 1})
        for (int64_t y : {wholeY, wholeY * 11, -wholeY * 3, int64_t(size.height) * kOne / 2 + 77}) {
          if (x != int32_t(x) || y != int32_t(y)) continue;  // beyond a 16.16 position on the widest
          const SampledPixel got = SampleMipmapped(view, mips, int32_t(x), int32_t(y), float(k));
          const SampledPixel want =
              SampleSubpixel(level, int32_t(x * l.width / size.width), int32_t(y * l.height / size.height));
          EXPECT_TRUE(got.a == want.a && got.r == want.r && got.g == want.g && got.b == want.b)
              << size.width << " x " << size.height << ", level " << k << " at " << x << ", " << y;
        }
    }
  }
}
