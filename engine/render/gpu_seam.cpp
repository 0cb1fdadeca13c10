#include "engine/render/gpu_seam.h"

#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"

int32_t InitGpuContext(FlareRenderer* renderer, PF_InData* inData) {
  (void)inData;
  renderer->gpuContextOpen = 1;
  return kGpuSwitchedOff;
}

int32_t ReleaseGpu(FlareRenderer* renderer) {
  if (renderer->gpuContextOpen == 0) return 0;
  renderer->gpuContextOpen = 0;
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

void DeleteEntryTexture(FlareRenderer* renderer, TextureEntry* entry) {
  (void)renderer;
  entry->glTexture = 0;
}

int32_t UploadCustomLayerTextures(FlareRenderer* renderer, PF_InData* inData) {
  (void)renderer;
  (void)inData;
  return 0;
}
