// The renderer's GPU path over OpenGL: starting and releasing the GPU, and
// the frame, flare and element steps that frame.cpp, flare_render.cpp and
// the element files hand to it while a frame draws on the GPU.
#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/render/after_passes.h"
#include "engine/render/frame.h"
#include "engine/render/gpu/gpu_device.h"
#include "engine/render/gpu/gpu_frame.h"
#include "engine/render/gpu/gpu_textures.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/gpu_self_test.h"
#include "engine/render/renderer.h"

namespace {

// Matches the compose callback's signature, with the FlareRenderer passed as its context.
void ComposeInto(void* renderer, float* pixels) { ComposeOutput(static_cast<FlareRenderer*>(renderer), pixels); }

// The lens texture pass of the frame, with the picture read (unless the
// frame reads no file: LensPictureForFrame) and uploaded on its first use
// (block-compressed, with its mip levels); false when the pass draws nothing.
bool PrepareLensPass(FlareRenderer* r, GpuLensPass* lens, std::vector<float>* lightXY) {
  const FlareState& s = r->flare;
  const FrameState& f = r->frame;
  TextureEntry* entry = LensPictureForFrame(r);
  if (entry == nullptr) return false;
  // The texture is uploaded once and cached on the entry. A failed lock or an upload that returns
  // 0 means no lens pass for this frame.
  if (entry->glTexture == 0) {
    const auto* argb = static_cast<const uint8_t*>(LockPassHandle(r, entry->pixels));
    if (argb == nullptr) return false;
    entry->glTexture = UploadPicture(r->gpu.device, argb, entry->width, entry->height, true);
    // Unlocking happens right after the upload, so the picture is not held while the rest of the
    // frame runs.
    UnlockPassHandle(r);
    if (entry->glTexture == 0) return false;
  }
  // The positions are copied into the caller's vector, because GpuLensPass keeps only a pointer to
  // them.
  for (const Float2& p : f.lightPositions) {
    lightXY->push_back(p.x);
    lightXY->push_back(p.y);
  }
  *lens = GpuLensPass{entry->glTexture,
                      {s.lensScale.x, s.lensScale.y},
                      {s.lensOffset.x, s.lensOffset.y},
                      {f.originOffset.x, f.originOffset.y},
                      s.lensBrightness,
                      1.0f / s.lensRadius,
                      std::max(3.0f * s.lensFalloff + 0.2f, 0.0f),
                      lightXY->data(),
                      f.lightBrightness.data(),
                      f.lightPositions.size()};
  return true;
}

}  // namespace

int32_t InitGpuContext(FlareRenderer* r) {
  GpuState& gpu = r->gpu;
  // This is set first, so ReleaseGpu cleans up even after a failed start.
  gpu.contextOpen = 1;
  // The device is allocated only once and reused across calls. If the nothrow allocation fails,
  // the result is kGpuNoWindow.
  if (gpu.device == nullptr) gpu.device = new (std::nothrow) GpuDevice();
  if (gpu.device == nullptr) return kGpuNoWindow;
  GpuDevice* d = gpu.device;
  const int32_t status = OpenGpuDevice(d, gpu.disabled != 0);
  gpu.deviceContext = d->deviceContext;
  gpu.glContext = d->glContext;
  gpu.hiddenWindow = d->hiddenWindow;
  // These strings are overwritten only by non-empty values, so names from an earlier start are
  // kept.
  if (!d->vendor.empty()) gpu.glVendor = d->vendor;
  if (!d->renderer.empty()) gpu.glRenderer = d->renderer;
  if (!d->version.empty()) gpu.glVersion = d->version;
  // The self test runs only on a ready device when selfTest is set.
  if (status != kGpuStartReady || gpu.selfTest == 0) return status;
  return RunGpuSelfTest(r);
}

int32_t ReleaseGpu(FlareRenderer* r) {
  GpuState& gpu = r->gpu;
  // The flag makes a second release do nothing.
  if (gpu.contextOpen == 0) return 0;
  gpu.contextOpen = 0;
  GpuDevice* d = gpu.device;
  try {
    // Texture names belong to the device's context, so they are deleted only when that context can
    // be made current. Any exception is swallowed.
    if (d != nullptr && MakeDeviceCurrent(d))
      for (auto* list : {&r->elementTextures, &r->lensTextures})
        for (TextureEntry& entry : *list) DeleteTexture(&entry.glTexture);
  } catch (...) {
  }
  // Every name is zeroed even when nothing was deleted, so GpuEntryTexture and PrepareLensPass
  // upload again on a later device.
  for (auto* list : {&r->elementTextures, &r->lensTextures})
    for (TextureEntry& entry : *list) entry.glTexture = 0;
  try {
    if (d != nullptr) CloseGpuDevice(d);
  } catch (...) {
  }
  delete d;
  gpu.device = nullptr;
  // The handles copied by InitGpuContext are cleared along with the device.
  gpu.deviceContext = gpu.glContext = gpu.hiddenWindow = nullptr;
  return 0;
}

GpuFrameStart GpuBeginFrame(FlareRenderer* r) {
  GpuDevice* d = r->gpu.device;
  const FrameState& f = r->frame;
  if (d == nullptr || !MakeDeviceCurrent(d)) return GpuFrameStart::kFailed;
  // Too large for a texture: this frame draws on the CPU, the GPU stays.
  if (f.bufferWidth > d->maxTextureSize || f.bufferHeight > d->maxTextureSize) return GpuFrameStart::kTooLarge;
  return BeginGpuTargets(d, f.bufferWidth, f.bufferHeight, f.layerWidth, f.layerHeight) ? GpuFrameStart::kReady
                                                                                         : GpuFrameStart::kFailed;
}

int32_t GpuFinishFrame(FlareRenderer* r) {
  GpuDevice* d = r->gpu.device;
  // A caller may finish without a last sub-frame of its own, with its own
  // context current since the sub-frame before.
  if (d == nullptr || !MakeDeviceCurrent(d)) return kRenderFailed;
  const FrameState& f = r->frame;
  GpuLensPass lens{};
  // The vector lives until FinishGpuTargets returns, since lens.lightXY points into it.
  std::vector<float> lightXY;
  const bool lensDrawn = PrepareLensPass(r, &lens, &lightXY);
  // A blendMode of 1 selects the screen blend.
  const GpuFinish finish{f.weight,       r->flare.blendMode == 1,    f.layerWidth, f.layerHeight, f.bufferWidth,
                         f.bufferHeight, lensDrawn ? &lens : nullptr};
  return FinishGpuTargets(d, finish, ComposeInto, r) ? kRenderOk : kRenderFailed;
}

void GpuColorizeFlare(FlareRenderer* r) {
  if (r->gpu.device != nullptr)
    MergeFlareTarget(r->gpu.device, r->frame.layerWidth, r->frame.layerHeight, r->flare.colorizeAmount, r->flare.color);
}

void GpuDrawQuad(FlareRenderer* r, int32_t slot, const GpuUniform* uniforms, size_t count, const IntRect& box) {
  // The slot comes in as an int32_t and is range-checked before the cast.
  if (r->gpu.device == nullptr || slot < 0 || slot >= kProgramSlotCount) return;
  DrawProgramQuad(r->gpu.device, static_cast<GpuProgramSlot>(slot), uniforms, count,
                  GpuBox{box.xmin, box.ymin, box.xmax, box.ymax});
}

void GpuDrawBuffer(FlareRenderer* r, const GpuBufferDraw& draw) {
  // DrawProgramBuffer checks the draw itself.
  if (r->gpu.device != nullptr) DrawProgramBuffer(r->gpu.device, draw);
}

void GpuDrawFan(FlareRenderer* r, int32_t slot, const GpuUniform* uniforms, size_t count, int32_t vertexCount) {
  if (r->gpu.device == nullptr || slot < 0 || slot >= kProgramSlotCount) return;
  DrawProgramFan(r->gpu.device, static_cast<GpuProgramSlot>(slot), uniforms, count, vertexCount);
}

void GpuDrawTexturedQuad(FlareRenderer* r, int32_t slot, const GpuUniform* uniforms, size_t count, const IntRect& box,
                         uint32_t texture) {
  if (r->gpu.device == nullptr || slot < 0 || slot >= kProgramSlotCount) return;
  DrawProgramTexturedQuad(r->gpu.device, static_cast<GpuProgramSlot>(slot), uniforms, count,
                          GpuBox{box.xmin, box.ymin, box.xmax, box.ymax}, texture);
}

uint32_t GpuEntryTexture(FlareRenderer* r, TextureEntry* entry, const uint8_t* argb) {
  // The upload happens only once, while the name is still 0. With no device or no pixels, 0 is
  // returned.
  if (entry->glTexture == 0 && r->gpu.device != nullptr && argb != nullptr)
    entry->glTexture = UploadPicture(r->gpu.device, argb, entry->width, entry->height);
  return entry->glTexture;
}

void DeleteEntryTexture(FlareRenderer* r, TextureEntry* entry) {
  // Textures belong to the renderer's context; whatever is current on this
  // thread (the host's, the editor's) must not receive the delete.
  if (entry->glTexture != 0 && r->gpu.device != nullptr && MakeDeviceCurrent(r->gpu.device))
    DeleteTexture(&entry->glTexture);
  // The name is zeroed even when the delete could not happen.
  entry->glTexture = 0;
}

int32_t UploadCustomLayerTextures(FlareRenderer* r) {
  std::vector<TextureEntry>& list = r->elementTextures;
  // Only a ready GPU with memory and at least kCustomLayerSlots entries uploads anything. The
  // result is always 0.
  if (r->gpu.status != kGpuReady || r->gpu.device == nullptr || r->memory == nullptr ||
      list.size() < static_cast<size_t>(kCustomLayerSlots))
    return 0;
  if (!MakeDeviceCurrent(r->gpu.device)) return 0;
  const double start = r->gpu.device->profile ? GpuClockMs() : 0;
  // The custom layers are the last kCustomLayerSlots entries of the list.
  for (size_t k = list.size() - kCustomLayerSlots; k < list.size(); ++k) {
    TextureEntry& slot = list[k];
    // The old texture is deleted first, so a slot without pixels, or one that fails to lock, ends
    // with name 0.
    DeleteTexture(&slot.glTexture);
    if (slot.pixels == nullptr) continue;
    const auto* argb = static_cast<const uint8_t*>(r->memory->LockHandle(slot.pixels));
    if (argb == nullptr) continue;
    slot.glTexture = UploadPicture(r->gpu.device, argb, slot.width, slot.height);
    r->memory->UnlockHandle(slot.pixels);
  }
  if (r->gpu.device->profile) {
    // glFinish makes the measured time include the GPU's work, and GpuFinishFrame later subtracts
    // that time from the draw time.
    glFinish();
    r->gpu.device->times.upload += GpuClockMs() - start;
  }
  return 0;
}

void GpuResumeFrame(FlareRenderer* r) {
  // Whether the device became current is ignored here.
  if (r->gpu.device != nullptr) MakeDeviceCurrent(r->gpu.device);
}
