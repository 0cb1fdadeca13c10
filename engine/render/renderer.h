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
#include "engine/render/random.h"
#include "engine/render/texture_library.h"
#include "sdk/host_api.h"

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

// Host error codes that the renderer reports.
constexpr int32_t kRenderOk = 0;
constexpr int32_t kRenderOutOfMemory = 4;
constexpr int32_t kRenderFailed = 512;

enum RenderMode : int32_t { kOnBlack = 1, kOnTransparent = 2, kOverOriginal = 3 };
enum ColorMode : int32_t { kColorTint = 1, kColorMultiply = 2 };

struct FlareRenderer {
  const FlareElement* previewElement = nullptr;  // element whose trigger overlay the preview asked for
  PF_Handle scratchHandle = nullptr;
  RasterVertex* scratchVertices = nullptr;  // 16-byte aligned start inside the locked scratch handle
  const Flare* currentFlare = nullptr;

  // Frame state, stored by BeginFrame.
  PF_InData* inData = nullptr;
  void* outputPixels = nullptr;
  float* flareBuffer = nullptr;  // current flare, four floats per pixel
  float* frameBuffer = nullptr;  // the frame's sum
  uint32_t pixelCount = 0;
  int32_t outputRowBytes = 0;
  int32_t blendMode = 0;  // global "Blend Mode": 0 Add, 1 Screen
  int32_t aberrationType = 0;
  int16_t bitDepth = 8;
  int32_t bufferWidth = 0, bufferHeight = 0;
  int32_t layerWidth = 0, layerHeight = 0;
  float layerAspect = 1.0f;
  int32_t renderMode = kOnBlack;
  int32_t colorMode = kColorTint;
  int32_t orbSeed = -1;
  int32_t lensTexture = 0;
  uint8_t gpuActive = 0;
  Float2 originOffset = {0, 0};
  float evolution = 0, frameTime = 0, frameWeight = 1;
  float aberrationIntensity = 0, aberrationSpread = 0;
  float saturation = 1, contrast = 1;
  float lensRadius = 0, lensBrightness = 0, lensFalloff = 0;
  Float2 lensOffset = {0, 0}, lensScale = {0, 0};
  std::vector<Float2> lightPositions;
  std::vector<float> lightBrightness;
  // A frame is open from a successful BeginFrame to FinishFrame; a failed
  // BeginFrame leaves it closed and records its code, so that the frame
  // draws nothing and FinishFrame writes nothing and reports the code.
  bool frameOpen = false;
  int32_t frameStatus = kRenderFailed;

  // Per-flare state, stored by RenderFlare.
  Float2 lightPosition = {0, 0}, flareCenter = {0, 0};
  float flareRotation = 0, flareBrightness = 0;
  float dadovAcale = 1, perspectiveScale = 1, offsetScaleBlend = 0;
  float flareColor[3] = {1, 1, 1};
  float colorizeAmount = 0;
  float globalColor[3] = {0, 0, 0};
  int32_t seed = 0;
  int32_t matteShape = 0;
  float matteStartRange = 0, matteFadeAmount = 0;
  SharedRandom random;

  // GPU (the context, programs and targets come with the GPU path).
  std::string glVendor, glRenderer, glVersion;
  int32_t gpuStatus = kGpuReady;
  uint8_t gpuContextOpen = 0;
  uint8_t gpuSelfTest = 1;  // preference "Check for GPU render errors"
  uint8_t gpuDisabled = 0;  // preference "Disable GPU rendering"
  uint32_t processorCount = 1;
  void* deviceContext = nullptr;
  void* glContext = nullptr;
  void* hiddenWindow = nullptr;
  // The OpenGL context, programs and targets (engine/render/gpu/), while
  // the GPU is started.
  GpuDevice* gpuDevice = nullptr;

  std::vector<TextureEntry> elementTextures, lensTextures;

  // CPU buffers.
  PF_Handle flareBufferHandle = nullptr, frameBufferHandle = nullptr;
  uint64_t bufferCapacity = 0;  // bytes of pixels each buffer holds
  bool buffersLocked = false;   // both buffers and the scratch handle
  IntRect clipRect = {0, 0, 0, 0}, fullRect = {0, 0, 0, 0};
  int16_t rasterFlags = 1;  // bit 1: also fill triangles of the other orientation
  // Pixels of flareBuffer that may be non-zero (what the rasteriser touched
  // since the last ColorizeFlare); empty when xmin >= xmax. Code that writes
  // into flareBuffer other than through the rasteriser must widen it.
  IntRect flareDirty = {0, 0, 0, 0};
  // Where the pixels started inside the flare buffer's block when all of
  // its bufferCapacity bytes outside flareDirty were last known to be zero;
  // -1 when unknown (new block). Lets a frame skip clearing a clean buffer.
  int32_t flareZeroOffset = -1;
};

// Brings a freshly created renderer up: processor count, scratch memory,
// GPU status, texture library and the power tables. Returns 0, 4 when the
// scratch memory cannot be allocated, or the texture library's code.
int32_t InitRenderer(FlareRenderer* renderer, PF_InData* inData, const char* dataFolder);

// Releases the GPU, the CPU buffers, the scratch memory and the textures.
// Returns 0.
int32_t ReleaseRenderer(FlareRenderer* renderer, PF_InData* inData);
