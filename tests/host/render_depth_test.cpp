// The built-in flare through the whole host path: the three depths agree,
// the 8-bit picture matches a small golden image, and a part of the layer
// renders the same pixels as the whole. Set LV_UPDATE_GOLDEN=1 to write the
// golden image anew after an intended change of the drawing.
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "common/png_io.h"
#include "render_fixture.h"

TEST_F(RenderTest, TheDefaultFlareAgreesAtEveryDepthAndMatchesItsGoldenImage) {
  // The golden image pins the CPU path ("Use GPU" off); the GPU path is
  // held to it below.
  SetCheck(7, false);
  // Rows with padding at each depth, so the row gaps are honoured too.
  const auto eight = Render(8, 0, 4);
  const auto sixteen = Render(16, 0, 24);
  const auto deep = Render(32, 0, 48);
  ASSERT_TRUE(eight && sixteen && deep);
  // One 8-bit step: the deeper pictures hold what 8 bits round.
  EXPECT_LE(LargestDifference(*eight, *sixteen), 1.0f / 255);
  EXPECT_LE(LargestDifference(*eight, *deep), 1.0f / 255);
  EXPECT_LE(LargestDifference(*sixteen, *deep), 1.0f / 255);

  const std::string golden = std::string(LV_TEST_DATA_DIR) + "/host/default_flare_160x90.png";
  const char* update = std::getenv("LV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(eight->WritePng(golden));
    GTEST_SKIP() << "golden image written to " << golden;
  }
  RgbaImage expected;
  ASSERT_TRUE(ReadPngRgba8(golden, &expected)) << golden;
  ASSERT_EQ(expected.width, kWidth);
  ASSERT_EQ(expected.height, kHeight);
  // Processors differ in the last bits of their fast reciprocals, exp2 and
  // log: a step or two of 8 bits.
  int worst = 0;
  for (A_long y = 0; y < kHeight; ++y)
    for (A_long x = 0; x < kWidth; ++x) {
      const uint8_t* e = &expected.pixels[(size_t(y) * kWidth + size_t(x)) * 4];
      const PF_PixelFloat p = eight->Get(x, y);
      const float got[4] = {p.red, p.green, p.blue, p.alpha};
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(std::lround(got[c] * 255)) - int(e[c])));
    }
  EXPECT_LE(worst, 2);
  EXPECT_GT(FindBrightSpot(*eight).count, 0) << "the golden image should show the flare";

  // On the GPU the same frame differs by where pixels are sampled (their
  // centres, not their corners): within the GPU self-test's ratio.
  SetCheck(7, true);
  const auto gpu = Render(8, 0, 4);
  ASSERT_TRUE(gpu);
  double difference = 0, reference = 0;
  for (A_long y = 0; y < kHeight; ++y)
    for (A_long x = 0; x < kWidth; ++x) {
      const PF_PixelFloat g = gpu->Get(x, y), c = eight->Get(x, y);
      for (const auto& [a, b] : {std::pair{g.red, c.red}, std::pair{g.green, c.green}, std::pair{g.blue, c.blue}}) {
        difference += std::fabs(a - b);
        reference += std::max(a, b);
      }
    }
  ASSERT_GT(reference, 0);
  EXPECT_LE(difference / reference, 0.155);
}

TEST_F(RenderTest, APartOfTheLayerRendersThePixelsOfTheWhole) {
  const auto whole = Render(16);
  ASSERT_NE(whole, nullptr);
  fxhost::RenderJob job;
  job.depth = 16;
  job.row_padding = 8;
  job.rect = PF_LRect{30, 20, 130, 80};
  fxhost::RenderOutcome part;
  ASSERT_EQ(host.Render(job, &part), PF_Err_NONE);
  ASSERT_NE(part.output, nullptr);
  float worst = 0;
  for (A_long y = 0; y < part.output->height(); ++y)
    for (A_long x = 0; x < part.output->width(); ++x) {
      const PF_PixelFloat p = part.output->Get(x, y), w = whole->Get(x + 30, y + 20);
      worst = std::max({worst, std::fabs(p.red - w.red), std::fabs(p.green - w.green), std::fabs(p.blue - w.blue),
                        std::fabs(p.alpha - w.alpha)});
    }
  // Where the part starts within the layer is a fraction the engine holds
  // in single precision: a step or two of 16 bits.
  EXPECT_LE(worst, 4.0f / 32768);
}
