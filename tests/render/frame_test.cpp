// Frame lifecycle: buffers, motion-blur sub-frames, the screen blend, and
// frames that cannot start.
#include <cmath>
#include <ostream>
#include <string>

#include "engine/render/element_params.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/rasterizer.h"
#include "tests/render/render_fixture.h"

namespace {

class AddOneShader final : public Render::PixelShader {
 public:
  void Shade(const float*, float* pixel) const override { pixel[0] += 1.0f; }
};

// A flare with one plain glow off the centre of the layer.
void AddTestGlow(Flare* flare) {
  FlareElement* glow = AddElement(flare, kElementGlow);
  SetPoint(glow, pid::kOffset, 10.0f, -5.0f);
  SetFloat(glow, pid::kScale, 30.0f);
}

TEST_F(RenderTest, FourQuarterWeightSubFramesEqualOneFullFrame) {
  Flare flare;
  AddTestGlow(&flare);
  for (int16_t depth : {8, 32}) {
    OutputBuffer once(64, 36, depth), blurred(64, 36, depth);
    ASSERT_EQ(Begin(once, kOnBlack, 3, 1.0f), 0);
    Render(flare);
    ASSERT_EQ(FinishFrame(&r), 0);

    const uint32_t flags[4] = {1, 0, 0, 2};
    for (uint32_t f : flags) {
      ASSERT_EQ(Begin(blurred, kOnBlack, f, 0.25f), 0);
      Render(flare);
    }
    ASSERT_EQ(FinishFrame(&r), 0);

    float brightest = 0;
    for (int32_t y = 0; y < 36; ++y)
      for (int32_t x = 0; x < 64; ++x)
        for (int c = 1; c < 4; ++c) {
          const float a = once.Get(x, y, c), b = blurred.Get(x, y, c);
          brightest = std::max(brightest, a);
          // Four float additions and a scale by 0.25 round differently from
          // one drawing; an 8-bit value may flip by one step.
          ASSERT_NEAR(a, b, depth == 8 ? 1.0f : 1e-5f * std::max(1.0f, a)) << depth << "-bit at " << x << "," << y;
        }
    EXPECT_GT(brightest, 0.0f) << "the test glow must draw something";
  }
}

TEST_F(RenderTest, ScreenBlendMapsOneToLogCurve) {
  Flare flare;
  SetChoice(&flare, pid::kBlendMode, 1);
  OutputBuffer out(2, 1, 32);
  ASSERT_EQ(Begin(out), 0);
  Render(flare);  // an empty stack only records the flare's blend mode
  r.cpu.frameBuffer[0] = r.cpu.frameBuffer[1] = r.cpu.frameBuffer[2] = 1.0f;
  ASSERT_EQ(FinishFrame(&r), 0);
  EXPECT_NEAR(out.Get(0, 0, 1), 0.659167f, 1e-5f);  // 0.6 ln 3
  EXPECT_EQ(out.Get(1, 0, 1), 0.0f);
}

TEST_F(RenderTest, ContinuationKeepsWhatEarlierSubFramesDrew) {
  OutputBuffer out(4, 2, 32);
  ASSERT_EQ(Begin(out, kOnBlack, 1), 0);
  r.cpu.frameBuffer[0] = 0.25f;
  ASSERT_EQ(Begin(out, kOnBlack, 2), 0);
  EXPECT_EQ(r.cpu.frameBuffer[0], 0.25f);
  ASSERT_EQ(FinishFrame(&r), 0);
  EXPECT_EQ(out.Get(0, 0, 1), 0.25f);
}

TEST_F(RenderTest, ContinuationWithoutOpenFrameOfThatSizeStartsAFreshFrame) {
  OutputBuffer small(4, 2, 8), large(40, 20, 8);
  ASSERT_EQ(Begin(small, kOnBlack, 1), 0);
  // A different size cannot continue the small frame's buffers.
  ASSERT_EQ(Begin(large, kOnBlack, 0), 0);
  ASSERT_NE(r.cpu.frameBuffer, nullptr);
  EXPECT_EQ(r.cpu.frameBuffer[(40 * 20 - 1) * 4 + 3], 1.0f);
  ASSERT_EQ(FinishFrame(&r), 0);
  // After FinishFrame nothing is open: a continuation begins anew.
  ASSERT_EQ(Begin(small, kOnBlack, 0), 0);
  EXPECT_EQ(FinishFrame(&r), 0);
}

// A flare that was drawn but never merged (the frame was abandoned) must not
// show up in the next frame, nor one merged in an earlier frame.
TEST_F(RenderTest, EachFrameStartsFromEmptyBuffers) {
  Flare flare;
  AddTestGlow(&flare);
  OutputBuffer out(24, 12, 32);
  ASSERT_EQ(Begin(out), 0);
  Render(flare);
  ASSERT_EQ(FinishFrame(&r), 0);
  ASSERT_EQ(Begin(out), 0);
  for (int i = 0; i < 4; ++i) r.cpu.scratchVertices[i] = {i < 2 ? 1.0f : -1.0f, i == 0 || i == 3 ? 1.0f : -1.0f, {}};
  AddOneShader shader;
  RasterizeTriangles(&r, shader, 0, 4, kRasterFan);
  ASSERT_GT(r.cpu.flareBuffer[0], 0.0f);
  ASSERT_EQ(Begin(out), 0);  // abandons the drawn flare
  for (uint32_t i = 0; i < r.frame.pixelCount * 4; ++i) {
    ASSERT_EQ(r.cpu.flareBuffer[i], 0.0f) << "flare float " << i;
    ASSERT_EQ(r.cpu.frameBuffer[i], i % 4 == 3 ? 1.0f : 0.0f) << "frame float " << i;
  }
  ASSERT_EQ(FinishFrame(&r), 0);
}

TEST_F(RenderTest, BuffersAreReusedForFramesThatFit) {
  OutputBuffer large(50, 40, 8), small(20, 10, 16);
  ASSERT_EQ(Begin(large), 0);
  ASSERT_EQ(FinishFrame(&r), 0);
  const int allocations = host.allocations();
  ASSERT_EQ(Begin(small), 0);
  ASSERT_EQ(FinishFrame(&r), 0);
  EXPECT_EQ(host.allocations(), allocations);
}

TEST_F(RenderTest, FinishWithoutFrameWritesNothing) {
  OutputBuffer out(3, 3, 8);
  EXPECT_EQ(FinishFrame(&r), 512);
  ASSERT_EQ(Begin(out), 0);
  ASSERT_EQ(FinishFrame(&r), 0);
  out.Fill(1, 2);
  EXPECT_EQ(FinishFrame(&r), 512) << "a frame is finished only once";
  EXPECT_EQ(out.Get(0, 0, 1), 2.0f);
}

// A frame whose buffers cannot be had fails as a whole: the code reaches the
// caller from BeginFrame and FinishFrame, the flare draws nothing (the
// sanitizers would catch a write through a null buffer) and the output keeps
// every byte.
struct FailureCase {
  const char* name;  // for the test's name
  const char* what;
  int failAllocation;
  int failLock;
  int32_t expected;
  EngineStatus why;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class FrameFailure : public RenderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FrameFailure, FailsCleanlyAndRecovers) {
  const FailureCase& c = GetParam();
  Flare flare;
  AddTestGlow(&flare);
  OutputBuffer out(32, 16, 8);
  const std::vector<uint8_t> before = out.bytes;
  const int liveBefore = host.live_handles();
  host.FailAllocation(c.failAllocation);
  host.FailLock(c.failLock);
  EXPECT_EQ(Begin(out), c.expected) << c.what;
  EXPECT_EQ(r.frame.status, c.why) << c.what;
  Render(flare);
  EXPECT_EQ(FinishFrame(&r), c.expected) << c.what;
  EXPECT_EQ(out.bytes, before) << c.what;
  EXPECT_EQ(host.locked_handles(), 0) << c.what;
  // Buffers that could not be had are not kept half; locked-out ones stay
  // for the next frame.
  EXPECT_EQ(host.live_handles(), liveBefore + (c.expected == 4 ? 0 : 2)) << c.what;

  host.FailAllocation(0);
  host.FailLock(0);
  ASSERT_EQ(Begin(out), 0) << "the next frame works again";
  Render(flare);
  ASSERT_EQ(FinishFrame(&r), 0);
  EXPECT_NE(out.bytes, before);
}

INSTANTIATE_TEST_SUITE_P(
    BufferFailures, FrameFailure,
    ::testing::Values(
        FailureCase{"FlareBufferNotAllocated", "first buffer not allocated", 1, 0, 4, EngineStatus::kOutOfMemory},
        FailureCase{"FrameBufferNotAllocated", "second buffer not allocated", 2, 0, 4, EngineStatus::kOutOfMemory},
        FailureCase{"FlareBufferNotLocked", "first buffer not locked", 0, 1, 512, EngineStatus::kHandleNotLocked},
        FailureCase{"FrameBufferNotLocked", "second buffer not locked", 0, 2, 512, EngineStatus::kHandleNotLocked},
        FailureCase{"ScratchNotLocked", "scratch memory not locked", 0, 3, 512, EngineStatus::kHandleNotLocked}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(RenderTest, FramesThatCannotBeDescribedFail) {
  OutputBuffer out(8, 4, 16);
  const struct {
    const char* what;
    HandleMemory* memory;
    void* pixels;
    int32_t rowBytes;
    EngineStatus why;
  } cases[] = {
      {"a renderer without memory", nullptr, out.data(), out.rowBytes, EngineStatus::kNoRendererMemory},
      {"no output pixels", &host, nullptr, out.rowBytes, EngineStatus::kNoOutputPixels},
      {"rows shorter than a row of pixels", &host, out.data(), out.rowBytes - 1, EngineStatus::kOutputRowsTooShort},
  };
  for (const auto& c : cases) {
    FrameRequest q = RequestFor(out);
    q.outputPixels = c.pixels;
    q.outputRowBytes = c.rowBytes;
    r.memory = c.memory;
    EXPECT_EQ(BeginFrame(&r, q), 512) << c.what;
    EXPECT_EQ(r.frame.status, c.why) << c.what;
    r.memory = &host;
    EXPECT_EQ(FinishFrame(&r), 512) << c.what;
  }
}

// A frame that must not fall back to the CPU (a caller guarding its GPU
// work) is not begun when the GPU does not take it, nor continued as a
// CPU frame: no buffer is locked, and the output keeps every byte.
TEST_F(RenderTest, AFrameWithoutCpuFallbackIsNotBegunOffTheGpu) {
  // No GPU, as where the user switched it off.
  ReleaseGpu(&r);
  r.gpu.status = kGpuSwitchedOff;
  OutputBuffer out(8, 4, 8);
  out.Fill(1, 2);
  const std::vector<uint8_t> before = out.bytes;
  FrameRequest q = RequestFor(out);
  q.gpuWish = true;
  q.cpuFallback = false;
  EXPECT_EQ(BeginFrame(&r, q), 512);
  EXPECT_EQ(r.frame.status, EngineStatus::kNotBegunOnGpu);
  EXPECT_FALSE(r.frame.open);
  EXPECT_FALSE(r.cpu.locked);
  EXPECT_EQ(FinishFrame(&r), 512);
  EXPECT_EQ(out.bytes, before);

  ASSERT_EQ(Begin(out, kOnBlack, 1), 0);  // a CPU frame, open
  q.flags = 0;                             // its next sub-frame
  EXPECT_EQ(BeginFrame(&r, q), 512);
  EXPECT_EQ(r.frame.status, EngineStatus::kNotBegunOnGpu);
  EXPECT_FALSE(r.cpu.locked);
  EXPECT_EQ(FinishFrame(&r), 512);
  EXPECT_EQ(out.bytes, before);
}

TEST_F(RenderTest, ZeroSizedFrameDrawsAndWritesNothing) {
  Flare flare;
  AddTestGlow(&flare);
  OutputBuffer out(4, 4, 8);
  const std::vector<uint8_t> before = out.bytes;
  FrameRequest q = RequestFor(out);
  q.bufferWidth = 0;
  q.bufferHeight = -3;
  ASSERT_EQ(BeginFrame(&r, q), 0);
  Render(flare);
  EXPECT_EQ(FinishFrame(&r), 0);
  EXPECT_EQ(out.bytes, before);
}

TEST(RendererStartTest, ScratchMemoryFailureIsReported) {
  HeapMemory host;
  FlareRenderer r;
  host.FailAllocation(1);
  EXPECT_EQ(InitRenderer(&r, &host, ""), 4);
  ReleaseRenderer(&r);
  EXPECT_EQ(host.live_handles(), 0);
}

// With the GPU switched off by preference (and in builds without OpenGL)
// the renderer starts on the CPU path with the context released.
TEST(RendererStartTest, StartsOnTheCpuPathAndReleasesEverything) {
#ifdef _WIN32
  const uint8_t settings[] = {1};
#else
  const uint8_t settings[] = {0, 1};
#endif
  for (uint8_t disabled : settings) {
    HeapMemory host;
    FlareRenderer r;
    r.gpu.disabled = disabled;
    ASSERT_EQ(InitRenderer(&r, &host, ""), 0);
    EXPECT_EQ(r.gpu.status, -1) << "frames take the CPU path";
    EXPECT_EQ(r.gpu.contextOpen, 0);
    EXPECT_GE(r.processorCount, 1u);
    OutputBuffer out(8, 8, 8);
    FrameRequest q = RequestFor(out);
    q.gpuWish = true;
    ASSERT_EQ(BeginFrame(&r, q), 0);
    EXPECT_EQ(r.frame.gpuActive, 0) << "a GPU wish is not granted";
    ASSERT_EQ(FinishFrame(&r), 0);
    ReleaseRenderer(&r);
    EXPECT_EQ(host.live_handles(), 0);
  }
}

}  // namespace
