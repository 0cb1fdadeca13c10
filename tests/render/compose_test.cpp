// Composition of the frame into the caller's output by render mode and bit
// depth, through the whole frame lifecycle.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "tests/render/render_fixture.h"

namespace {

// NaN and infinity check that composing turns non-finite frame values into defined results: at 8
// bits NaN gives 0 and infinity 255, at 32 bits On Black turns NaN into 0 and Over Original leaves
// the existing value.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One pixel's test input: depth picks the channel format (8 and 16 bits are integers, 32 bits are
// floats, and the 12-bit case shows an unknown depth treated as 8) and mode picks how the frame
// meets what is already in the output.
struct ComposeCase {
  const char* what;
  int16_t depth;
  int32_t mode;
  float source[3];    // frame red, green, blue
  float existing[4];  // output alpha, red, green, blue before the frame
  float expected[4];  // after
};

// Worked example for Over Original at 8 bits: 100 reads as 100/255, screening 0.5 over it gives 1
// - 0.5 × 155/255 ≈ 0.696, and 0.696 × 255 ≈ 177.5 truncates to 177. At 16 bits full scale is
// 32768, so On Transparent takes alpha 0.5 × 32768 = 16384 from the brightest channel and divides
// each channel by 0.5: 0.25 becomes 16384 and 0.125 becomes 8192.
const ComposeCase kCases[] = {
    {"8-bit On Black clamps 2.0 to 255 and truncates 0.5 to 127",
     8,
     kOnBlack,
     {2.0f, 0.5f, 0.0f},
     {77, 9, 9, 9},
     {77, 255, 127, 0}},
    {"8-bit On Black maps NaN and negatives to 0, infinity to 255",
     8,
     kOnBlack,
     {kNan, -1.0f, kInf},
     {77, 9, 9, 9},
     {77, 0, 0, 255}},
    {"16-bit On Black scales to 32768",
     16,
     kOnBlack,
     {1.5f, 0.5f, 0.25f},
     {32768, 1, 1, 1},
     {32768, 32768, 16384, 8192}},
    {"16-bit On Transparent: alpha from the brightest channel",
     16,
     kOnTransparent,
     {0.25f, 0.5f, 0.125f},
     {32768, 0, 0, 0},
     {16384, 16384, 32768, 8192}},
    {"8-bit On Transparent of black clears alpha", 8, kOnTransparent, {0, 0, 0}, {255, 40, 40, 40}, {0, 0, 0, 0}},
    {"8-bit On Transparent of a vanishing channel stays in range",
     8,
     kOnTransparent,
     {1e-39f, 0.0f, kNan},
     {255, 40, 40, 40},
     {0, 255, 0, 0}},
    {"8-bit Over Original screens: 0.5 over 100 gives 177",
     8,
     kOverOriginal,
     {0.5f, 0.0f, 1.0f},
     {200, 100, 100, 100},
     {200, 177, 100, 255}},
    {"16-bit Over Original keeps an existing value above 32768 in range",
     16,
     kOverOriginal,
     {0.0f, 0.5f, 3.0f},
     {32768, 65535, 65535, 0},
     {32768, 65535, 49151, 32768}},
    {"32-bit Over Original adds without clamping",
     32,
     kOverOriginal,
     {2.0f, 0.0f, kNan},
     {1, 0.5f, 0.25f, 0.125f},
     {1, 2.5f, 0.25f, 0.125f}},
    {"32-bit On Black keeps values above 1 and alpha",
     32,
     kOnBlack,
     {3.0f, 0.5f, kNan},
     {0.75f, 9, 9, 9},
     {0.75f, 3.0f, 0.5f, 0.0f}},
    {"32-bit On Transparent gives straight colour",
     32,
     kOnTransparent,
     {0.5f, 0.25f, 0.0f},
     {1, 0, 0, 0},
     {0.5f, 1.0f, 0.5f, 0.0f}},
    {"an unknown render mode composes Over Original", 8, 9, {0.5f, 0.0f, 0.0f}, {255, 100, 0, 0}, {255, 177, 0, 0}},
    {"an unknown bit depth composes as 8-bit", 12, kOnBlack, {0.5f, 1.0f, 0.0f}, {255, 0, 0, 0}, {255, 127, 255, 0}},
};

// Lets gtest print a failing parameter by its description instead of dumping the struct's raw
// bytes.
void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.what; }

class ComposeTable : public RenderTest, public ::testing::WithParamInterface<ComposeCase> {};

TEST_P(ComposeTable, ComposesOnePixel) {
  const ComposeCase& c = GetParam();
  OutputBuffer out(1, 1, c.depth);
  // The existing values are written in channel order alpha, red, green, blue, so expected[0] is
  // always the output alpha.
  for (int k = 0; k < 4; ++k) out.Set(0, 0, k, c.existing[k]);
  // Begin must come before the frame buffer is touched, because it sets up and clears that buffer.
  // Only the first three floats of the pixel are written, and the fourth keeps the value Begin
  // gave it.
  ASSERT_EQ(Begin(out, c.mode), 0);
  float* px = r.cpu.frameBuffer;
  for (int k = 0; k < 3; ++k) px[k] = c.source[k];
  ASSERT_EQ(FinishFrame(&r), 0);
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(out.Get(0, 0, k), c.expected[k]) << c.what << ", channel " << k;
}

// The index keeps each name unique, since depth and mode repeat across cases. Names are built only
// from letters, digits and underscores because gtest rejects other characters.
INSTANTIATE_TEST_SUITE_P(RenderModesAndDepths, ComposeTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ComposeCase>& info) {
                           return "Case" + std::to_string(info.index) + "_" + std::to_string(info.param.depth) +
                                  "bit_mode" + std::to_string(info.param.mode);
                         });

// A frame with no flares: black over black, nothing over transparent, the
// original left alone.
TEST_F(RenderTest, EmptyFrameComposesBlackByMode) {
  // Expected alpha and colour per mode after composing an untouched frame onto an output filled
  // with alpha 200 and colour 60.
  const struct {
    int32_t mode;
    float alpha, value;
  } expected[] = {{kOnBlack, 200, 0}, {kOnTransparent, 0, 0}, {kOverOriginal, 200, 60}};
  for (const auto& e : expected) {
    // Each mode gets a fresh 5 × 3 output, so one mode's composition cannot leak into the next.
    OutputBuffer out(5, 3, 8);
    out.Fill(200, 60);
    ASSERT_EQ(Begin(out, e.mode), 0);
    ASSERT_EQ(FinishFrame(&r), 0);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 5; ++x) {
        ASSERT_EQ(out.Get(x, y, 0), e.alpha) << "mode " << e.mode;
        for (int c = 1; c < 4; ++c) ASSERT_EQ(out.Get(x, y, c), e.value) << "mode " << e.mode;
      }
  }
}

// Rows are composed in place whatever the row gap; the gap bytes stay.
TEST_F(RenderTest, ComposesEveryRowWithAndWithoutRowGap) {
  // A gap of 12 adds padding bytes after each row, so rowBytes is larger than width × pixel size.
  // Composition must step by rowBytes and leave the padding alone.
  for (int32_t gap : {0, 12}) {
    for (int16_t depth : {8, 16, 32}) {
      OutputBuffer out(3, 4, depth, gap);
      ASSERT_EQ(Begin(out, kOnBlack), 0);
      // The frame buffer holds four floats per pixel, so i * 4 is each pixel's red, which lands in
      // output channel 1.
      for (uint32_t i = 0; i < r.frame.pixelCount; ++i) r.cpu.frameBuffer[i * 4] = 1.0f;
      ASSERT_EQ(FinishFrame(&r), 0);
      const float white = ChannelFullScale(depth);
      for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 3; ++x) ASSERT_EQ(out.Get(x, y, 1), white) << depth << "-bit, gap " << gap;
        // The index points at the last gap bytes of row y, which still hold the fill byte because
        // composing touches pixels only.
        for (int32_t b = 0; b < gap; ++b)
          ASSERT_EQ(out.bytes[static_cast<size_t>(y) * out.rowBytes + out.rowBytes - gap + b], 0xA5);
      }
    }
  }
}

}  // namespace
