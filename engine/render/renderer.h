// The one process-wide flare renderer: frame state, per-flare state, the GPU
// status, the texture lists and the CPU path's buffers.
//
// The effect host layer creates it at global set-up (and publishes it through
// its renderer pointer), calls InitRenderer, and at global set-down calls
// ReleaseRenderer and deletes it. The renderer takes no lock: its callers
// serialise every use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/flare_document.h"
#include "engine/engine_status.h"
#include "engine/memory_handles.h"
#include "engine/render/random.h"
#include "engine/render/texture_library.h"

struct GpuDevice;

struct Float2 {
  float x, y;
};

// Columns xmin..xmax-1 and rows ymin..ymax-1.
struct IntRect {
  int32_t xmin, ymin, xmax, ymax;
};

// One vertex of the rasteriser: position, then four attributes.
struct RasterVertex {
  float x, y;
  float a[4];
};
static_assert(sizeof(RasterVertex) == 24, "six floats per vertex");

constexpr int32_t kScratchVertexCapacity = 10000;
constexpr uint64_t kScratchBytes = kScratchVertexCapacity * sizeof(RasterVertex) + 16;

// GPU status codes that this layer sets.
constexpr int32_t kGpuReady = 0;
constexpr int32_t kGpuSwitchedOff = -1;
constexpr int32_t kGpuFrameSetupException = 1000;
// A GL error or an incomplete framebuffer at a frame's start releases the
// GPU like an exception does, and is recorded with the same code.
constexpr int32_t kGpuFrameSetupFailed = kGpuFrameSetupException;

// Host error codes that the renderer reports (HostStatus of its reasons).
constexpr int32_t kRenderOk = HostStatus(EngineStatus::kOk);
constexpr int32_t kRenderOutOfMemory = HostStatus(EngineStatus::kOutOfMemory);
constexpr int32_t kRenderFailed = HostStatus(EngineStatus::kNoOpenFrame);

enum RenderMode : int32_t { kOnBlack = 1, kOnTransparent = 2, kOverOriginal = 3 };
enum ColorMode : int32_t { kColorTint = 1, kColorMultiply = 2 };

// A colour of a light: bytes 0..255; alpha is not read.
struct LightColor {
  uint8_t alpha, red, green, blue;
};

// What BeginFrame stores about the frame; overwritten by the next frame.
struct FrameState {
  void* outputPixels = nullptr;  // the caller's: alpha, red, green, blue per pixel
  uint32_t pixelCount = 0;
  int32_t outputRowBytes = 0;
  int16_t bitDepth = 8;
  int32_t bufferWidth = 0, bufferHeight = 0;
  int32_t layerWidth = 0, layerHeight = 0;
  float layerAspect = 1.0f;
  int32_t renderMode = kOnBlack;
  int32_t colorMode = kColorTint;
  int32_t orbSeed = -1;
  uint8_t gpuActive = 0;
  Float2 originOffset = {0, 0};
  float evolution = 0, time = 0, weight = 1;
  // One entry per drawn flare, for the lens texture pass.
  std::vector<Float2> lightPositions;
  std::vector<float> lightBrightness;
  bool readsLensFile = true;  // FrameRequest's
  // A frame is open from a successful BeginFrame to FinishFrame; a failed
  // BeginFrame leaves it closed and records its code, so that the frame
  // draws nothing and FinishFrame writes nothing and reports the code.
  bool open = false;
  EngineStatus status = EngineStatus::kNoOpenFrame;  // why no frame is open
  // The handle an after-pass holds locked while it runs (the lens picture,
  // the chromatic aberration's copy): closing the frame unlocks it, so that
  // a fault inside the pass, which skips the pass's own unlock, leaves
  // nothing locked once the frame is released.
  MemoryHandle passLock = nullptr;
};

// What RenderFlare stores about the flare it draws. The global values at
// the end are read by the after-passes too, which therefore see the last
// flare's.
struct FlareState {
  const Flare* flare = nullptr;
  Float2 lightPosition = {0, 0};
  Float2 center = {0, 0};  // the far end of the flare axis
  float rotation = 0;      // radians
  float brightness = 0;
  float scale = 1;  // the placement's scale, 1 = nominal
  float perspectiveScale = 1, offsetScaleBlend = 0;
  float color[3] = {1, 1, 1};  // the light colour, normalised in Tint mode
  float colorizeAmount = 0;
  float globalColor[3] = {0, 0, 0};
  int32_t seed = 0;
  int32_t matteShape = 0;
  float matteStartRange = 0, matteFadeAmount = 0;
  SharedRandom random;

  int32_t blendMode = 0;  // global "Blend Mode": 0 Add, 1 Screen
  int32_t aberrationType = 0;
  float aberrationIntensity = 0, aberrationSpread = 0;
  float saturation = 1, contrast = 1;
  int32_t lensTexture = 0;
  float lensRadius = 0, lensBrightness = 0, lensFalloff = 0;
  Float2 lensOffset = {0, 0}, lensScale = {0, 0};
};

// The CPU path's memory: two float RGBA pixel buffers and the rasteriser's
// scratch vertices, in handles that stay from frame to frame.
struct CpuBuffers {
  MemoryHandle scratchHandle = nullptr;
  RasterVertex* scratchVertices = nullptr;  // 16-byte aligned start inside the locked scratch handle
  MemoryHandle flareBufferHandle = nullptr, frameBufferHandle = nullptr;
  uint64_t capacity = 0;    // bytes of pixels each buffer holds
  bool locked = false;      // both buffers and the scratch handle
  float* flareBuffer = nullptr;  // current flare, four floats per pixel
  float* frameBuffer = nullptr;  // the frame's sum
  IntRect clipRect = {0, 0, 0, 0}, fullRect = {0, 0, 0, 0};
  int16_t rasterFlags = 1;  // bit 1: also fill triangles of the other orientation
  // Pixels of flareBuffer that may be non-zero (what the rasteriser touched
  // since the last ColorizeFlare); empty when xmin >= xmax. Code that writes
  // into flareBuffer other than through the rasteriser must widen it.
  IntRect flareDirty = {0, 0, 0, 0};
  // Where the pixels started inside the flare buffer's block when all of
  // its capacity bytes outside flareDirty were last known to be zero; -1
  // when unknown (new block). Lets a frame skip clearing a clean buffer.
  int32_t flareZeroOffset = -1;
  // The chromatic aberration's copy of the frame (four floats per pixel),
  // kept from frame to frame like the two buffers; locked only during the
  // pass.
  MemoryHandle copyHandle = nullptr;
  uint64_t copyCapacity = 0;
};

// The GPU side.
struct GpuState {
  std::string glVendor, glRenderer, glVersion;
  int32_t status = kGpuReady;
  uint8_t contextOpen = 0;
  // Preference "Check for GPU render errors": the host layer sets it before
  // InitRenderer; the engine runs no test unless asked.
  uint8_t selfTest = 0;
  uint8_t disabled = 0;  // preference "Disable GPU rendering"
  void* deviceContext = nullptr;
  void* glContext = nullptr;
  void* hiddenWindow = nullptr;
  // The OpenGL context, programs and targets (engine/render/gpu/), while
  // the GPU is started.
  GpuDevice* device = nullptr;
};

struct FlareRenderer {
  // Where every handle of the renderer comes from; set by InitRenderer.
  HandleMemory* memory = nullptr;
  const FlareElement* previewElement = nullptr;  // element whose trigger overlay the preview asked for
  uint32_t processorCount = 1;

  FrameState frame;
  FlareState flare;
  CpuBuffers cpu;
  GpuState gpu;
  std::vector<TextureEntry> elementTextures, lensTextures;
};

// Brings a freshly created renderer up: processor count, scratch memory,
// GPU status, texture library and the power tables. Every handle of the
// renderer comes from `memory`, which must outlive it. Returns 0, 4 when
// the scratch memory cannot be allocated, or the texture library's code.
int32_t InitRenderer(FlareRenderer* renderer, HandleMemory* memory, const char* dataFolder);

// Releases the GPU, the CPU buffers, the scratch memory and the textures.
// Returns 0.
int32_t ReleaseRenderer(FlareRenderer* renderer);
