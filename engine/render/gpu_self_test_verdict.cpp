/*
 * Turns the difference ratio and both frame times into the self-test status.
 */
#include "engine/render/gpu_self_test.h"
#include "engine/render/renderer.h"

int32_t GpuSelfTestVerdict(double ratio, double gpuMs, double cpuMs) {
  int32_t status = ratio > kGpuSelfTestMaxRatio ? kGpuSelfTestImageDiffers : kGpuReady;
  // This check overrides the image check. Example: 10 ms GPU against 7 ms CPU gives 7.5 > 7, so
  // the status is slower.
  if (gpuMs * 0.75 > cpuMs) status = kGpuSelfTestSlower;
  return status;
}
