#include "engine/render/gpu_seam.h"

#include "engine/render/renderer.h"

int32_t InitGpuContext(FlareRenderer* renderer) {
  renderer->gpu.contextOpen = 1;
  return kGpuSwitchedOff;
}

int32_t ReleaseGpu(FlareRenderer* renderer) {
  if (renderer->gpu.contextOpen == 0) return 0;
  renderer->gpu.contextOpen = 0;
  return 0;
}

bool GpuBeginFrame(FlareRenderer* renderer) {
  (void)renderer;
  return false;
}

int32_t GpuFinishFrame(FlareRenderer* renderer) {
  (void)renderer;
  return kRenderFailed;
}

void GpuColorizeFlare(FlareRenderer* renderer) { (void)renderer; }

void GpuDrawGlow(FlareRenderer* renderer, const GlowState& glow, Float2 position, float brightness, float angle,
                 const IntRect& box) {
  (void)renderer;
  (void)glow;
  (void)position;
  (void)brightness;
  (void)angle;
  (void)box;
}
