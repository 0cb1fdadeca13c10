#include "engine/render/frame.h"

#include <cmath>
#include <cstring>

#include "common/pixel_format.h"
#include "engine/render/after_passes.h"
#include "engine/render/fast_math.h"
#include "engine/render/gpu_seam.h"

namespace {

template <class T>
T* Aligned16(void* block) {
  const uintptr_t address = (reinterpret_cast<uintptr_t>(block) + 15) & ~uintptr_t(15);
  return reinterpret_cast<T*>(address);
}

// Unlocks what an open CPU frame holds locked.
// Element textures are locked by the texture shapes on either path, so
// they are unlocked also when no CPU buffer is; so is the handle of an
// after-pass that a fault stopped before its own unlock.
void UnlockFrame(FlareRenderer* r) {
  if (r->memory != nullptr) {
    UnlockFrameTextures(r);
    UnlockPassHandle(r);
  }
  if (!r->cpu.locked) return;
  r->memory->UnlockHandle(r->cpu.flareBufferHandle);
  r->memory->UnlockHandle(r->cpu.frameBufferHandle);
  r->memory->UnlockHandle(r->cpu.scratchHandle);
  r->cpu.flareBuffer = r->cpu.frameBuffer = nullptr;
  r->cpu.scratchVertices = nullptr;
  r->cpu.locked = false;
}

void CloseFrame(FlareRenderer* r, EngineStatus status) {
  UnlockFrame(r);
  r->frame.open = false;
  r->frame.status = status;
}

int32_t FailFrame(FlareRenderer* r, EngineStatus status) {
  CloseFrame(r, status);
  return HostStatus(status);
}

void DisposeBuffers(FlareRenderer* r) {
  if (r->memory != nullptr) {
    r->memory->DisposeHandle(r->cpu.flareBufferHandle);
    r->memory->DisposeHandle(r->cpu.frameBufferHandle);
  }
  r->cpu.flareBufferHandle = r->cpu.frameBufferHandle = nullptr;
  r->cpu.capacity = 0;
}

void DisposeCopy(FlareRenderer* r) {
  if (r->memory != nullptr) r->memory->DisposeHandle(r->cpu.copyHandle);
  r->cpu.copyHandle = nullptr;
  r->cpu.copyCapacity = 0;
}

// Makes sure both buffers hold `needed` bytes of pixels and the scratch
// memory exists.
EngineStatus ReserveBuffers(FlareRenderer* r, uint64_t needed) {
  if (r->cpu.scratchHandle == nullptr) {
    r->cpu.scratchHandle = r->memory->NewHandle(kScratchBytes);
    if (r->cpu.scratchHandle == nullptr) return EngineStatus::kOutOfMemory;
  }
  if (r->cpu.capacity >= needed) return EngineStatus::kOk;
  DisposeBuffers(r);
  r->cpu.flareZeroOffset = -1;
  r->cpu.flareBufferHandle = r->memory->NewHandle(needed + 16);
  r->cpu.frameBufferHandle = r->cpu.flareBufferHandle != nullptr ? r->memory->NewHandle(needed + 16) : nullptr;
  if (r->cpu.frameBufferHandle == nullptr) {
    DisposeBuffers(r);
    return EngineStatus::kOutOfMemory;
  }
  r->cpu.capacity = needed;
  return EngineStatus::kOk;
}

// Locks both buffers and the scratch memory; all three or none.
// `flareOffset`: where the flare pixels start inside their block.
EngineStatus LockBuffers(FlareRenderer* r, int32_t* flareOffset) {
  HandleMemory* m = r->memory;
  void* flare = m->LockHandle(r->cpu.flareBufferHandle);
  void* frame = flare != nullptr ? m->LockHandle(r->cpu.frameBufferHandle) : nullptr;
  void* scratch = frame != nullptr ? m->LockHandle(r->cpu.scratchHandle) : nullptr;
  if (scratch == nullptr) {
    if (frame != nullptr) m->UnlockHandle(r->cpu.frameBufferHandle);
    if (flare != nullptr) m->UnlockHandle(r->cpu.flareBufferHandle);
    return EngineStatus::kHandleNotLocked;
  }
  r->cpu.flareBuffer = Aligned16<float>(flare);
  *flareOffset = static_cast<int32_t>(reinterpret_cast<char*>(r->cpu.flareBuffer) - static_cast<char*>(flare));
  r->cpu.frameBuffer = Aligned16<float>(frame);
  r->cpu.scratchVertices = Aligned16<RasterVertex>(scratch);
  r->cpu.locked = true;
  return EngineStatus::kOk;
}

// The flare buffer is left all zero by every ColorizeFlare, so it is cleared
// only when that is not known: a new block, a flare that was drawn but never
// merged, or a block the host moved to where the pixels start elsewhere.
void ClearBuffers(FlareRenderer* r, int32_t flareOffset) {
  const IntRect& d = r->cpu.flareDirty;
  if (r->cpu.flareZeroOffset != flareOffset || (d.xmin < d.xmax && d.ymin < d.ymax)) {
    std::memset(r->cpu.flareBuffer, 0, static_cast<size_t>(r->cpu.capacity));
    r->cpu.flareZeroOffset = flareOffset;
  }
  float* p = r->cpu.frameBuffer;
  const __m128 empty = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
  for (uint32_t i = 0; i < r->frame.pixelCount; ++i, p += 4) _mm_store_ps(p, empty);
  r->cpu.flareDirty = {0, 0, 0, 0};
}

GpuFrameStart BeginGpuFrame(FlareRenderer* r) {
  try {
    return GpuBeginFrame(r);
  } catch (...) {
    r->gpu.status = kGpuFrameSetupException;
    return GpuFrameStart::kFailed;
  }
}

}  // namespace

int32_t BeginFrame(FlareRenderer* r, const FrameRequest& q) {
  int32_t bufferWidth = q.bufferWidth, bufferHeight = q.bufferHeight;
  if (bufferWidth <= 0 || bufferHeight <= 0) bufferWidth = bufferHeight = 0;
  const uint64_t pixels = static_cast<uint64_t>(bufferWidth) * static_cast<uint64_t>(bufferHeight);
  FrameState& f = r->frame;
  const bool continues =
      (q.flags & kFrameBegin) == 0 && f.open && f.bufferWidth == bufferWidth && f.bufferHeight == bufferHeight;

  if (!continues) UnlockFrame(r);
  f.outputPixels = q.outputPixels;
  f.bufferWidth = bufferWidth;
  f.bufferHeight = bufferHeight;
  f.pixelCount = pixels <= UINT32_MAX ? static_cast<uint32_t>(pixels) : 0;
  f.outputRowBytes = q.outputRowBytes;
  f.layerWidth = q.layerWidth;
  f.layerHeight = q.layerHeight;
  f.layerAspect = static_cast<float>(q.layerHeight) / static_cast<float>(q.layerWidth);
  f.originOffset = q.originOffset;
  f.bitDepth = q.bitDepth;
  f.renderMode = q.renderMode;
  f.colorMode = q.colorMode;
  f.evolution = q.evolutionDegrees * 0.1f;
  f.time = q.timeSeconds;
  // A further sub-frame draws where the frame began.
  if (!continues) f.gpuActive = q.gpuWish && r->gpu.status == kGpuReady && r->gpu.contextOpen != 0;
  f.weight = q.weight;
  f.readsLensFile = q.readsLensFile;
  f.orbSeed = -1;
  f.lightPositions.clear();
  f.lightBrightness.clear();
  r->flare.saturation = r->flare.contrast = 1.0f;

  if (r->memory == nullptr) return FailFrame(r, EngineStatus::kNoRendererMemory);
  if (pixels > UINT32_MAX) return FailFrame(r, EngineStatus::kOutOfMemory);
  if (pixels > 0 && q.outputPixels == nullptr) return FailFrame(r, EngineStatus::kNoOutputPixels);
  if (pixels > 0 &&
      static_cast<int64_t>(q.outputRowBytes) < static_cast<int64_t>(bufferWidth) * BytesPerPixel(q.bitDepth))
    return FailFrame(r, EngineStatus::kOutputRowsTooShort);

  if (continues) {
    // The caller made its own context current between the sub-frames.
    if (f.gpuActive) GpuResumeFrame(r);
    if (!f.gpuActive && !q.cpuFallback) return FailFrame(r, EngineStatus::kNotBegunOnGpu);
    return kRenderOk;
  }

  r->frame.open = false;
  if (r->frame.gpuActive) {
    const GpuFrameStart start = BeginGpuFrame(r);
    if (start == GpuFrameStart::kReady) {
      r->frame.open = true;
      r->frame.status = EngineStatus::kOk;
      return kRenderOk;
    }
    if (start == GpuFrameStart::kFailed) {
      // The context is gone after this: the status must say so, or a later
      // frame or sub-frame would draw into a released GPU.
      ReleaseGpu(r);
      if (r->gpu.status == kGpuReady) r->gpu.status = kGpuFrameSetupFailed;
    }
    r->frame.gpuActive = 0;
  }
  if (!q.cpuFallback) return FailFrame(r, EngineStatus::kNotBegunOnGpu);

  r->cpu.fullRect = {0, 0, bufferWidth, bufferHeight};
  r->cpu.clipRect = r->cpu.fullRect;
  r->cpu.rasterFlags = 1;
  if (pixels > 0) {
    const EngineStatus reserved = ReserveBuffers(r, pixels * 16);
    if (reserved != EngineStatus::kOk) return FailFrame(r, reserved);
    int32_t flareOffset = 0;
    const EngineStatus locked = LockBuffers(r, &flareOffset);
    if (locked != EngineStatus::kOk) return FailFrame(r, locked);
    ClearBuffers(r, flareOffset);
  }
  r->frame.open = true;
  r->frame.status = EngineStatus::kOk;
  return kRenderOk;
}

int32_t FinishFrame(FlareRenderer* r) {
  if (!r->frame.open) {
    return HostStatus(r->frame.status != EngineStatus::kOk ? r->frame.status : EngineStatus::kNoOpenFrame);
  }
  if (r->frame.gpuActive) {
    const int32_t status = GpuFinishFrame(r);
    CloseFrame(r, EngineStatus::kNoOpenFrame);
    return status;
  }
  float* p = r->cpu.frameBuffer;
  const size_t floats = static_cast<size_t>(r->frame.pixelCount) * 4;
  if (r->frame.weight != 1.0f) {
    const float w = r->frame.weight;
    for (size_t i = 0; i < floats; ++i) p[i] *= w;
  }
  if (r->flare.blendMode == 1) {
    for (size_t i = 0; i < floats; ++i) p[i] = 0.6f * std::log(2.0f * p[i] + 1.0f);
  }
  ComposeOutput(r, p);
  CloseFrame(r, EngineStatus::kNoOpenFrame);
  return kRenderOk;
}

void ReleaseFrameBuffers(FlareRenderer* r) {
  CloseFrame(r, EngineStatus::kNoOpenFrame);
  DisposeBuffers(r);
  DisposeCopy(r);
}
