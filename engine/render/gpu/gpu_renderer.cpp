// The renderer's GPU path over OpenGL: starting and releasing the GPU, and
// the frame, flare and glow steps that frame.cpp, flare_render.cpp and
// glow.cpp hand to it while a frame draws on the GPU.
#include <GL/glew.h>

#include <cmath>
#include <new>

#include "engine/render/frame.h"
#include "engine/render/glow.h"
#include "engine/render/gpu/gpu_device.h"
#include "engine/render/gpu/gpu_frame.h"
#include "engine/render/gpu/gpu_textures.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/host_memory.h"
#include "engine/render/renderer.h"

namespace {

constexpr size_t kCustomLayerSlots = 5;

void ComposeInto(void* renderer, float* pixels) { ComposeOutput(static_cast<FlareRenderer*>(renderer), pixels); }

}  // namespace

int32_t InitGpuContext(FlareRenderer* r, PF_InData* inData) {
  (void)inData;
  r->gpuContextOpen = 1;
  if (r->gpuDevice == nullptr) r->gpuDevice = new (std::nothrow) GpuDevice();
  if (r->gpuDevice == nullptr) return kGpuNoWindow;
  GpuDevice* d = r->gpuDevice;
  const int32_t status = OpenGpuDevice(d, r->gpuDisabled != 0);
  r->deviceContext = d->deviceContext;
  r->glContext = d->glContext;
  r->hiddenWindow = d->hiddenWindow;
  if (!d->vendor.empty()) r->glVendor = d->vendor;
  if (!d->renderer.empty()) r->glRenderer = d->renderer;
  if (!d->version.empty()) r->glVersion = d->version;
  // The self-test comparing a GPU frame with a CPU frame comes with the
  // preferences that switch it; until then a ready GPU is used as it is.
  return status;
}

int32_t ReleaseGpu(FlareRenderer* r) {
  if (r->gpuContextOpen == 0) return 0;
  r->gpuContextOpen = 0;
  GpuDevice* d = r->gpuDevice;
  try {
    if (d != nullptr && MakeDeviceCurrent(d)) {
      for (auto* list : {&r->elementTextures, &r->lensTextures})
        for (TextureEntry& entry : *list) DeleteTexture(&entry.glTexture);
    }
  } catch (...) {
  }
  for (auto* list : {&r->elementTextures, &r->lensTextures})
    for (TextureEntry& entry : *list) entry.glTexture = 0;
  try {
    if (d != nullptr) CloseGpuDevice(d);
  } catch (...) {
  }
  delete d;
  r->gpuDevice = nullptr;
  r->deviceContext = r->glContext = r->hiddenWindow = nullptr;
  return 0;
}

bool GpuBeginFrame(FlareRenderer* r) {
  GpuDevice* d = r->gpuDevice;
  if (d == nullptr || !MakeDeviceCurrent(d)) return false;
  return BeginGpuTargets(d, r->bufferWidth, r->bufferHeight, r->layerWidth, r->layerHeight);
}

int32_t GpuFinishFrame(FlareRenderer* r) {
  GpuDevice* d = r->gpuDevice;
  if (d == nullptr) return kRenderFailed;
  const GpuFinish finish{r->frameWeight, r->blendMode == 1, r->layerWidth, r->layerHeight, r->bufferWidth,
                         r->bufferHeight};
  return FinishGpuTargets(d, finish, ComposeInto, r) ? kRenderOk : kRenderFailed;
}

void GpuColorizeFlare(FlareRenderer* r) {
  if (r->gpuDevice != nullptr) MergeFlareTarget(r->gpuDevice, r->layerWidth, r->layerHeight, r->colorizeAmount, r->flareColor);
}

void GpuDrawGlow(FlareRenderer* r, const GlowState& g, Float2 position, float brightness, float angle,
                 const IntRect& box) {
  if (r->gpuDevice == nullptr) return;
  const GpuUniform uniforms[] = {
      GpuVec2("glowPos", position.x, position.y),
      GpuVec2("glowScale", 1.0f / g.scaleX, 1.0f / g.scaleY),
      GpuVec2("glowRotation", std::cos(angle), -std::sin(angle)),
      GpuFloat("aspectRatio", g.aspect),
      GpuFloat("glowGamma", g.inverseGamma),
      GpuFloat("glowBrightness", brightness),
      GpuInt("spectrumColor", g.spectrumMode),
      GpuInt("spectrumInvert", g.invertGradient),
      GpuFloat("spectrumLoops", g.gradientLoops),
      GpuFloat("spectrumOffset", g.gradientOffset),
      GpuVec3("color", g.color1),
      GpuVec3("color2", g.color2),
  };
  DrawProgramQuad(r->gpuDevice, kProgramGlow, uniforms, sizeof uniforms / sizeof uniforms[0],
                  GpuBox{box.xmin, box.ymin, box.xmax, box.ymax});
}

void DeleteEntryTexture(FlareRenderer* r, TextureEntry* entry) {
  // Textures belong to the renderer's context; whatever is current on this
  // thread (the host's, the editor's) must not receive the delete.
  if (entry->glTexture != 0 && r->gpuDevice != nullptr && MakeDeviceCurrent(r->gpuDevice))
    DeleteTexture(&entry->glTexture);
  entry->glTexture = 0;
}

int32_t UploadCustomLayerTextures(FlareRenderer* r, PF_InData* inData) {
  if (r->gpuStatus != kGpuReady || r->gpuDevice == nullptr || r->elementTextures.size() < kCustomLayerSlots) return 0;
  if (!MakeDeviceCurrent(r->gpuDevice)) return 0;
  for (size_t k = r->elementTextures.size() - kCustomLayerSlots; k < r->elementTextures.size(); ++k) {
    TextureEntry& slot = r->elementTextures[k];
    DeleteTexture(&slot.glTexture);
    if (slot.pixels == nullptr) continue;
    const auto* argb = static_cast<const uint8_t*>(HostLock(inData, slot.pixels));
    if (argb == nullptr) continue;
    slot.glTexture = UploadPicture(r->gpuDevice, argb, slot.width, slot.height);
    HostUnlock(inData, slot.pixels);
  }
  return 0;
}
