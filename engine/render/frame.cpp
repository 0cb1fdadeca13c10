#include "engine/render/frame.h"

#include <cmath>
#include <cstring>

#include "common/pixel_format.h"
#include "engine/render/fast_math.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/host_memory.h"

namespace {

template <class T>
T* Aligned16(void* block) {
  const uintptr_t address = (reinterpret_cast<uintptr_t>(block) + 15) & ~uintptr_t(15);
  return reinterpret_cast<T*>(address);
}

// Unlocks what an open CPU frame holds locked.
void UnlockFrame(FlareRenderer* r) {
  if (!r->buffersLocked) return;
  HostUnlock(r->inData, r->flareBufferHandle);
  HostUnlock(r->inData, r->frameBufferHandle);
  HostUnlock(r->inData, r->scratchHandle);
  UnlockFrameTextures(r);
  r->flareBuffer = r->frameBuffer = nullptr;
  r->scratchVertices = nullptr;
  r->buffersLocked = false;
}

void CloseFrame(FlareRenderer* r, int32_t status) {
  UnlockFrame(r);
  r->frameOpen = false;
  r->frameStatus = status;
}

int32_t FailFrame(FlareRenderer* r, int32_t status) {
  CloseFrame(r, status);
  return status;
}

void DisposeBuffers(FlareRenderer* r, PF_InData* in) {
  HostDispose(in, r->flareBufferHandle);
  HostDispose(in, r->frameBufferHandle);
  r->flareBufferHandle = r->frameBufferHandle = nullptr;
  r->bufferCapacity = 0;
}

// Makes sure both buffers hold `needed` bytes of pixels and the scratch
// memory exists; returns 0 or 4.
int32_t ReserveBuffers(FlareRenderer* r, uint64_t needed) {
  if (r->scratchHandle == nullptr) {
    r->scratchHandle = HostNew(r->inData, kScratchBytes);
    if (r->scratchHandle == nullptr) return kRenderOutOfMemory;
  }
  if (r->bufferCapacity >= needed) return kRenderOk;
  DisposeBuffers(r, r->inData);
  r->flareZeroOffset = -1;
  r->flareBufferHandle = HostNew(r->inData, needed + 16);
  r->frameBufferHandle = r->flareBufferHandle != nullptr ? HostNew(r->inData, needed + 16) : nullptr;
  if (r->frameBufferHandle == nullptr) {
    DisposeBuffers(r, r->inData);
    return kRenderOutOfMemory;
  }
  r->bufferCapacity = needed;
  return kRenderOk;
}

// Locks both buffers and the scratch memory; all three or none. 0 or 512.
// `flareOffset`: where the flare pixels start inside their block.
int32_t LockBuffers(FlareRenderer* r, int32_t* flareOffset) {
  void* flare = HostLock(r->inData, r->flareBufferHandle);
  void* frame = flare != nullptr ? HostLock(r->inData, r->frameBufferHandle) : nullptr;
  void* scratch = frame != nullptr ? HostLock(r->inData, r->scratchHandle) : nullptr;
  if (scratch == nullptr) {
    if (frame != nullptr) HostUnlock(r->inData, r->frameBufferHandle);
    if (flare != nullptr) HostUnlock(r->inData, r->flareBufferHandle);
    return kRenderFailed;
  }
  r->flareBuffer = Aligned16<float>(flare);
  *flareOffset = static_cast<int32_t>(reinterpret_cast<char*>(r->flareBuffer) - static_cast<char*>(flare));
  r->frameBuffer = Aligned16<float>(frame);
  r->scratchVertices = Aligned16<RasterVertex>(scratch);
  r->buffersLocked = true;
  return kRenderOk;
}

// The flare buffer is left all zero by every ColorizeFlare, so it is cleared
// only when that is not known: a new block, a flare that was drawn but never
// merged, or a block the host moved to where the pixels start elsewhere.
void ClearBuffers(FlareRenderer* r, int32_t flareOffset) {
  const IntRect& d = r->flareDirty;
  if (r->flareZeroOffset != flareOffset || (d.xmin < d.xmax && d.ymin < d.ymax)) {
    std::memset(r->flareBuffer, 0, static_cast<size_t>(r->bufferCapacity));
    r->flareZeroOffset = flareOffset;
  }
  float* p = r->frameBuffer;
  const __m128 empty = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
  for (uint32_t i = 0; i < r->pixelCount; ++i, p += 4) _mm_store_ps(p, empty);
  r->flareDirty = {0, 0, 0, 0};
}

bool BeginGpuFrame(FlareRenderer* r) {
  try {
    return GpuBeginFrame(r);
  } catch (...) {
    r->gpuStatus = kGpuFrameSetupException;
    return false;
  }
}

}  // namespace

int32_t BeginFrame(FlareRenderer* r, PF_InData* inData, void* outputPixels, int32_t bufferWidth, int32_t bufferHeight,
                   int32_t outputRowBytes, int32_t layerWidth, int32_t layerHeight, Float2 originOffset,
                   int16_t bitDepth, int32_t renderMode, int32_t colorMode, float evolutionDegrees, float timeSeconds,
                   uint8_t gpuWish, uint32_t flags, float weight) {
  if (bufferWidth <= 0 || bufferHeight <= 0) bufferWidth = bufferHeight = 0;
  const uint64_t pixels = static_cast<uint64_t>(bufferWidth) * static_cast<uint64_t>(bufferHeight);
  const bool continues =
      (flags & kFrameBegin) == 0 && r->frameOpen && r->bufferWidth == bufferWidth && r->bufferHeight == bufferHeight;

  // Unlocked through the host record that locked it.
  if (!continues) UnlockFrame(r);
  r->inData = inData;
  r->outputPixels = outputPixels;
  r->bufferWidth = bufferWidth;
  r->bufferHeight = bufferHeight;
  r->pixelCount = pixels <= UINT32_MAX ? static_cast<uint32_t>(pixels) : 0;
  r->outputRowBytes = outputRowBytes;
  r->layerWidth = layerWidth;
  r->layerHeight = layerHeight;
  r->layerAspect = static_cast<float>(layerHeight) / static_cast<float>(layerWidth);
  r->originOffset = originOffset;
  r->bitDepth = bitDepth;
  r->renderMode = renderMode;
  r->colorMode = colorMode;
  r->evolution = evolutionDegrees * 0.1f;
  r->frameTime = timeSeconds;
  // A further sub-frame draws where the frame began.
  if (!continues) r->gpuActive = gpuWish != 0 && r->gpuStatus == kGpuReady && r->gpuContextOpen != 0;
  r->frameWeight = weight;
  r->orbSeed = -1;
  r->lightPositions.clear();
  r->lightBrightness.clear();
  r->saturation = r->contrast = 1.0f;

  if (!HasHostMemory(inData)) return FailFrame(r, kRenderFailed);
  if (pixels > UINT32_MAX) return FailFrame(r, kRenderOutOfMemory);
  if (pixels > 0 && (outputPixels == nullptr || static_cast<int64_t>(outputRowBytes) <
                                                    static_cast<int64_t>(bufferWidth) * BytesPerPixel(bitDepth)))
    return FailFrame(r, kRenderFailed);

  if (continues) return kRenderOk;

  r->frameOpen = false;
  if (r->gpuActive) {
    if (BeginGpuFrame(r)) {
      r->frameOpen = true;
      r->frameStatus = kRenderOk;
      return kRenderOk;
    }
    ReleaseGpu(r);
    r->gpuActive = 0;
  }

  r->fullRect = {0, 0, bufferWidth, bufferHeight};
  r->clipRect = r->fullRect;
  r->rasterFlags = 1;
  if (pixels > 0) {
    const int32_t reserved = ReserveBuffers(r, pixels * 16);
    if (reserved != kRenderOk) return FailFrame(r, reserved);
    int32_t flareOffset = 0;
    const int32_t locked = LockBuffers(r, &flareOffset);
    if (locked != kRenderOk) return FailFrame(r, locked);
    ClearBuffers(r, flareOffset);
  }
  r->frameOpen = true;
  r->frameStatus = kRenderOk;
  return kRenderOk;
}

int32_t FinishFrame(FlareRenderer* r) {
  if (!r->frameOpen) return r->frameStatus != kRenderOk ? r->frameStatus : kRenderFailed;
  if (r->gpuActive) {
    const int32_t status = GpuFinishFrame(r);
    CloseFrame(r, kRenderFailed);
    return status;
  }
  float* p = r->frameBuffer;
  const size_t floats = static_cast<size_t>(r->pixelCount) * 4;
  if (r->frameWeight != 1.0f) {
    const float w = r->frameWeight;
    for (size_t i = 0; i < floats; ++i) p[i] *= w;
  }
  if (r->blendMode == 1) {
    for (size_t i = 0; i < floats; ++i) p[i] = 0.6f * std::log(2.0f * p[i] + 1.0f);
  }
  ComposeOutput(r, p);
  CloseFrame(r, kRenderFailed);
  return kRenderOk;
}

void ReleaseFrameBuffers(FlareRenderer* r, PF_InData* inData) {
  CloseFrame(r, kRenderFailed);
  DisposeBuffers(r, inData);
}
