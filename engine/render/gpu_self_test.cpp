/*
 * Draws one fixed flare, with every element type, through the renderer twice: once with the GPU
 * wished and once without, timing each frame with the given clock. The picture difference and both
 * times then go to GpuSelfTestVerdict. An untimed GPU frame comes first and must really run on the
 * GPU, or the test stops early. Both the normal path and the exception path end by releasing the
 * renderer's frame buffers, and an exception becomes a status.
 */
#include "engine/render/gpu_self_test.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/element_factory.h"
#include "engine/render/flare_render.h"
#include "engine/render/frame.h"
#include "engine/render/renderer.h"

namespace {

constexpr int32_t kTestWidth = 800, kTestHeight = 400;
// Four bytes a pixel and no row gap (800 x 4 = 3200 bytes a row), so the buffers are packed and
// ImageDifferenceRatio can walk them as width x height pixels.
constexpr int32_t kTestRowBytes = kTestWidth * 4;

// Every element type once, so that every program takes part.
constexpr int32_t kTestElements[] = {kElementGlow,    kElementCaustic,   kElementGlint,     kElementHoop,
                                     kElementIris,    kElementLensOrbs,  kElementMultiIris, kElementShimmer,
                                     kElementSparkle, kElementSpikeBall, kElementStreak,    kElementRing};

std::unique_ptr<Flare> MakeTestFlare() {
  auto flare = std::make_unique<Flare>();
  for (int32_t type : kTestElements) AddElement(flare.get(), type);
  return flare;
}

FrameRequest TestFrame(std::vector<uint8_t>* image, bool gpu) {
  FrameRequest q;
  q.outputPixels = image->data();
  q.bufferWidth = q.layerWidth = kTestWidth;
  q.bufferHeight = q.layerHeight = kTestHeight;
  q.outputRowBytes = kTestRowBytes;
  q.bitDepth = 8;
  q.renderMode = kOnBlack;
  q.colorMode = kColorTint;
  q.gpuWish = gpu;
  q.flags = kFrameBegin | 2;  // a whole frame: begun and last
  q.weight = 1.0f;
  return q;
}

PlacedFlare TestPlacement() {
  PlacedFlare placed;
  placed.lightPosition = {0.3f, 0.3f};
  placed.center = {0.5f, 0.5f};
  placed.rotation = 0.0f;
  placed.brightness = 100.0f;
  placed.scale = 100.0f;
  placed.offsetBlend = 0.0f;
  placed.perspective = 1.0f;
  placed.lightColor = {255, 255, 255, 255};
  placed.seedOffset = 0;
  return placed;
}

// One frame of the test flare; the rest of the frame's result is in `image`.
void DrawTestFrame(FlareRenderer* r, const Flare* flare, std::vector<uint8_t>* image, bool gpu) {
  BeginFrame(r, TestFrame(image, gpu));
  RenderFlare(r, flare, TestPlacement());
  FinishFrame(r);
}

int32_t RunTest(FlareRenderer* r, SelfTestClock clock) {
  std::vector<uint8_t> gpuImage(static_cast<size_t>(kTestRowBytes) * kTestHeight, 0);
  std::vector<uint8_t> cpuImage(gpuImage.size(), 0);
  // Forcing the status to ready makes BeginFrame try the GPU path; any status it leaves behind
  // tells whether that worked.
  r->gpu.status = kGpuReady;

  BeginFrame(r, TestFrame(&gpuImage, true));
  // Either a changed status or a frame not marked GPU-active means there is no GPU frame to
  // compare. The frame BeginFrame opened is still finished before the early return.
  if (r->gpu.status != kGpuReady || !r->frame.gpuActive) {
    FinishFrame(r);
    return kGpuSelfTestNoGpuFrame;
  }
  // The flare is made only once a GPU frame is known to run, and serves this frame and both timed
  // ones.
  const std::unique_ptr<Flare> flare = MakeTestFlare();
  RenderFlare(r, flare.get(), TestPlacement());
  FinishFrame(r);

  // Each timed span covers a whole frame: begin, render and finish. This second GPU frame
  // overwrites gpuImage.
  const double gpuStart = clock();
  DrawTestFrame(r, flare.get(), &gpuImage, true);
  const double gpuMs = clock() - gpuStart;
  const double cpuStart = clock();
  DrawTestFrame(r, flare.get(), &cpuImage, false);
  const double cpuMs = clock() - cpuStart;

  // The buffers hold 4 bytes a pixel, so dividing by 4 gives 800 x 400 = 320,000 pixels.
  return GpuSelfTestVerdict(ImageDifferenceRatio(gpuImage.data(), cpuImage.data(), gpuImage.size() / 4), gpuMs, cpuMs);
}

}  // namespace

// Per pixel, bytes 1 to 3 each add |g - c| / 255 to the difference and max(g, c) / 255 to the
// reference. Example: g = 200, c = 100 adds 100/255 and 200/255, so that channel alone gives 0.5.
// All-zero bytes give 0 / 0, which is NaN.
double ImageDifferenceRatio(const uint8_t* gpu, const uint8_t* cpu, size_t pixels) {
  double difference = 0.0, reference = 0.0;
  for (size_t i = 0; i < pixels * 4; i += 4) {
    for (size_t k = 1; k < 4; ++k) {  // byte 0 is alpha, which is not compared
      const int g = gpu[i + k], c = cpu[i + k];
      difference += std::abs(g - c) / 255.0;
      reference += (g > c ? g : c) / 255.0;
    }
  }
  return difference / reference;
}

double SelfTestWallClockMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int32_t RunGpuSelfTest(FlareRenderer* r, SelfTestClock clock) {
  int32_t status;
  try {
    status = RunTest(r, clock);
  } catch (...) {
    // The flare and both pictures have gone with the stack.
    status = kGpuSelfTestException;
  }
  // The test's CPU buffers (and a frame an exception left open) go: the
  // host's frames size their own.
  ReleaseFrameBuffers(r);
  return status;
}
