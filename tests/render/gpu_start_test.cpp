// The GPU start-up's handling of the self-test's verdict. This program
// links its own GpuSelfTestVerdict in place of the renderer's, so each
// outcome can be asked for on any machine: the test itself still runs on
// the GPU and the CPU and hands its measurements over.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/heap_memory.h"
#include "engine/render/frame.h"
#include "engine/render/gpu_self_test.h"
#include "engine/render/renderer.h"
#include "tests/render/render_fixture.h"

namespace {

int32_t forcedVerdict = 0;
int verdictCalls = 0;
double seenRatio = -1, seenGpuMs = -1, seenCpuMs = -1;

}  // namespace

int32_t GpuSelfTestVerdict(double ratio, double gpuMs, double cpuMs) {
  ++verdictCalls;
  seenRatio = ratio;
  seenGpuMs = gpuMs;
  seenCpuMs = cpuMs;
  return forcedVerdict;
}

// A GPU whose picture differs (2000) or that is slower (3000) is released
// by InitRenderer: no context stays open and every frame draws on the CPU.
// A passing verdict keeps it.
TEST(GpuStart, TheSelfTestsVerdictDecidesWhetherTheGpuStays) {
  for (int32_t verdict : {kGpuSelfTestImageDiffers, kGpuSelfTestSlower, 0}) {
    SCOPED_TRACE(verdict);
    forcedVerdict = verdict;
    verdictCalls = 0;
    HeapMemory memory;
    FlareRenderer renderer;
    renderer.gpu.selfTest = 1;
    ASSERT_EQ(InitRenderer(&renderer, &memory, ""), 0);
    ASSERT_EQ(verdictCalls, 1) << "the self-test ran to its verdict";
    EXPECT_TRUE(seenRatio >= 0 && seenRatio <= kGpuSelfTestMaxRatio) << seenRatio;
    EXPECT_GE(seenGpuMs, 0.0);
    EXPECT_GE(seenCpuMs, 0.0);
    EXPECT_EQ(renderer.gpu.status, verdict);
    EXPECT_EQ(renderer.gpu.contextOpen != 0, verdict == 0);
    EXPECT_EQ(renderer.gpu.device != nullptr, verdict == 0);
    EXPECT_EQ(renderer.gpu.glContext != nullptr, verdict == 0);

    OutputBuffer out(32, 16, 8);
    FrameRequest request = RequestFor(out);
    request.gpuWish = true;
    ASSERT_EQ(BeginFrame(&renderer, request), 0);
    EXPECT_EQ(renderer.frame.gpuActive != 0, verdict == 0);
    EXPECT_EQ(FinishFrame(&renderer), 0);
    ReleaseRenderer(&renderer);
    EXPECT_EQ(memory.live_handles(), 0);
  }
}

// Without the self-test asked for, no verdict is taken.
TEST(GpuStart, NoSelfTestNoVerdict) {
  forcedVerdict = kGpuSelfTestSlower;
  verdictCalls = 0;
  HeapMemory memory;
  FlareRenderer renderer;
  renderer.gpu.selfTest = 0;
  ASSERT_EQ(InitRenderer(&renderer, &memory, ""), 0);
  EXPECT_EQ(verdictCalls, 0);
  EXPECT_EQ(renderer.gpu.status, 0);
  ReleaseRenderer(&renderer);
}
