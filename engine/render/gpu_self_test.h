// The GPU self-test: at GPU start-up, one fixed flare drawn on the GPU and
// on the CPU; a GPU whose picture differs too much from the CPU's, or that
// draws more slowly, is not used.
#pragma once
#include <cstddef>
#include <cstdint>

struct FlareRenderer;

// Status codes of the test (0 keeps the GPU).
constexpr int32_t kGpuSelfTestException = 1003;
constexpr int32_t kGpuSelfTestNoGpuFrame = 1004;
constexpr int32_t kGpuSelfTestImageDiffers = 2000;
constexpr int32_t kGpuSelfTestSlower = 3000;

// Largest difference ratio that still passes.
constexpr double kGpuSelfTestMaxRatio = 0.155;

// The summed difference of the red, green and blue bytes of two 8-bit
// alpha, red, green, blue pictures over the sum of their larger values,
// summed in double so that no byte is lost. Two black pictures give NaN,
// which counts as no difference.
double ImageDifferenceRatio(const uint8_t* gpu, const uint8_t* cpu, size_t pixels);

// The decision: 0, kGpuSelfTestImageDiffers when the ratio is above
// kGpuSelfTestMaxRatio, and kGpuSelfTestSlower (which replaces it) when 75 %
// of the GPU time exceeds the CPU time. It has a file of its own
// (gpu_self_test_verdict.cpp), so that a test program can link its own
// verdict in place of it and lead the start-up to each outcome.
int32_t GpuSelfTestVerdict(double ratio, double gpuMs, double cpuMs);

// Milliseconds of some clock; only differences are used.
using SelfTestClock = double (*)();
// The wall clock the test measures with by default.
double SelfTestWallClockMs();

// Runs the test on a renderer whose GPU has just started (gpu.status is
// set to 0 for it). Returns the status: 0, 1003 (an exception; nothing is
// left behind), 1004, 2000 or 3000.
int32_t RunGpuSelfTest(FlareRenderer* renderer, SelfTestClock clock = SelfTestWallClockMs);
