// The GPU path of builds without OpenGL: the GPU is always off.
#include "engine/render/gpu_seam.h"

#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"

int32_t InitGpuContext(FlareRenderer* renderer) {
  // The open flag is still kept as in the OpenGL build, and kGpuSwitchedOff reports the GPU as
  // off.
  renderer->gpu.contextOpen = 1;
  return kGpuSwitchedOff;
}

int32_t ReleaseGpu(FlareRenderer* renderer) {
  renderer->gpu.contextOpen = 0;
  return 0;
}

GpuFrameStart GpuBeginFrame(FlareRenderer*) { return GpuFrameStart::kFailed; }
void GpuResumeFrame(FlareRenderer*) {}
int32_t GpuFinishFrame(FlareRenderer*) { return kRenderFailed; }
void GpuColorizeFlare(FlareRenderer*) {}
void GpuDrawQuad(FlareRenderer*, int32_t, const GpuUniform*, size_t, const IntRect&) {}
void GpuDrawFan(FlareRenderer*, int32_t, const GpuUniform*, size_t, int32_t) {}
void GpuDrawTexturedQuad(FlareRenderer*, int32_t, const GpuUniform*, size_t, const IntRect&, uint32_t) {}
// There is never a texture, so 0 is returned.
uint32_t GpuEntryTexture(FlareRenderer*, TextureEntry*, const uint8_t*) { return 0; }
void GpuDrawBuffer(FlareRenderer*, const GpuBufferDraw&) {}

// The name is zeroed just as the OpenGL build does after a delete.
void DeleteEntryTexture(FlareRenderer*, TextureEntry* entry) { entry->glTexture = 0; }
int32_t UploadCustomLayerTextures(FlareRenderer*) { return 0; }
