// The GPU self-test's decision and its image comparison, with chosen
// numbers; and a renderer without a GPU.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/gpu_self_test.h"
#include "tests/render/render_fixture.h"

namespace {

struct VerdictCase {
  const char* what;
  double ratio, gpuMs, cpuMs;
  int32_t status;
};

TEST(GpuSelfTest, TheVerdictWeighsTheDifferenceThenTheTimes) {
  const double kNoDifference = std::nan("");  // two black pictures
  const VerdictCase kCases[] = {
      {"10 ms against 7: 7.5 > 7 is slower", 0.0, 10, 7, kGpuSelfTestSlower},
      {"9 ms against 7: 6.75 < 7 passes", 0.0, 9, 7, 0},
      {"a ratio of exactly 0.155 passes", 0.155, 1, 7, 0},
      {"a ratio just above 0.155 differs", 0.1551, 1, 7, kGpuSelfTestImageDiffers},
      {"slower replaces differs", 0.5, 10, 7, kGpuSelfTestSlower},
      {"two black pictures: fast passes", kNoDifference, 1, 7, 0},
      {"two black pictures: slow fails by time alone", kNoDifference, 10, 7, kGpuSelfTestSlower},
      {"equal times pass", 0.0, 7, 7, 0},
  };
  for (const VerdictCase& c : kCases) EXPECT_EQ(GpuSelfTestVerdict(c.ratio, c.gpuMs, c.cpuMs), c.status) << c.what;
}

// 800 x 400 pictures: the first half the same bright pixels, the second
// half one step apart. Summed in single precision the small terms after
// the large ones would be lost.
TEST(GpuSelfTest, TheRatioKeepsEveryByte) {
  const size_t pixels = 800 * 400;
  std::vector<uint8_t> gpu(pixels * 4, 255), cpu(pixels * 4, 255);
  for (size_t i = pixels / 2; i < pixels; ++i)
    for (size_t k = 1; k < 4; ++k) gpu[i * 4 + k] = 1, cpu[i * 4 + k] = 0;
  const double small = 3.0 * (pixels / 2) / 255.0, large = 3.0 * (pixels / 2);
  EXPECT_NEAR(ImageDifferenceRatio(gpu.data(), cpu.data(), pixels), small / (large + small), 1e-12);
  // Alpha is not compared; black against black is no difference at all.
  std::vector<uint8_t> black(pixels * 4, 0), clear(pixels * 4, 0);
  for (size_t i = 0; i < pixels; ++i) black[i * 4] = 255;
  EXPECT_TRUE(std::isnan(ImageDifferenceRatio(black.data(), clear.data(), pixels)));
  EXPECT_EQ(GpuSelfTestVerdict(ImageDifferenceRatio(black.data(), clear.data(), pixels), 1, 1), 0);
}

// Where no GPU frame can start (the native tree has no GPU) the test says
// so, and leaves nothing locked or allocated beyond the renderer's own.
TEST_F(RenderTest, ASelfTestWithoutAGpuFrameGives1004) {
  if (r.gpu.status == kGpuReady) GTEST_SKIP() << "a GPU is running here";
  EXPECT_EQ(RunGpuSelfTest(&r), kGpuSelfTestNoGpuFrame);
  EXPECT_EQ(host.locked_handles(), 0);
}

}  // namespace
