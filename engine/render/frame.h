// Frame lifecycle: BeginFrame, any number of RenderFlare calls (and further
// motion-blur sub-frames), FinishFrame, which composes into the caller's
// output buffer.
#pragma once
#include <cstdint>

#include "engine/render/renderer.h"

// Bit 0 of BeginFrame's flags: begin a new frame. Other bits are the caller's.
constexpr uint32_t kFrameBegin = 1;

// What a caller asks of a frame.
struct FrameRequest {
  // The caller's pixels: alpha, red, green, blue per pixel at bitDepth
  // (8, 16 or 32) bits per channel, rows outputRowBytes apart.
  void* outputPixels = nullptr;
  int32_t bufferWidth = 0, bufferHeight = 0;
  int32_t outputRowBytes = 0;
  int16_t bitDepth = 8;
  // The layer that normalised positions refer to, and where the output
  // buffer's origin lies on it (in layer units).
  int32_t layerWidth = 0, layerHeight = 0;
  Float2 originOffset = {0, 0};
  int32_t renderMode = kOnBlack;
  int32_t colorMode = kColorTint;
  float evolutionDegrees = 0;
  float timeSeconds = 0;
  bool gpuWish = false;
  // What a frame that the GPU cannot take (no GPU, a failed set-up, too
  // large for its textures) does: true, it is drawn on the CPU; false, it
  // is not begun (kNotBegunOnGpu), so that a caller running GPU work inside
  // a guard that swallows faults can draw on the CPU outside that guard.
  bool cpuFallback = true;
  // Whether the frame may read the lens pass's picture from its file on
  // first use. False for a frame drawn inside a guard that swallows faults:
  // decoding a file is our own code, whose fault must reach the crash
  // guard, so such a caller reads the picture ahead (LoadLensPictureOf),
  // outside that guard, and the frame draws only a picture already read.
  bool readsLensFile = true;
  uint32_t flags = kFrameBegin;
  float weight = 1;  // FinishFrame scales the frame by it
};

// Opens a frame (flags bit 0) or continues the open one with another
// motion-blur sub-frame (bit 0 clear: the buffers keep what earlier
// sub-frames drew). A continuation without an open frame of the same buffer
// size begins a new frame instead.
// Returns 0; 4 when the CPU buffers cannot be allocated; 512 when a handle
// cannot be locked, the request cannot describe a frame (a renderer
// without memory, no output pixels, row bytes shorter than a row) or it
// allows no CPU fallback and the GPU did not take the frame. After a
// failure nothing is drawn and FinishFrame leaves the output untouched and
// returns the same code.
int32_t BeginFrame(FlareRenderer* renderer, const FrameRequest& request);

// Scales by the sub-frame weight, applies the screen blend, composes into the
// output and closes the frame. Returns 0, the failed BeginFrame's code, or
// 512 when no frame is open or the GPU read-back failed.
int32_t FinishFrame(FlareRenderer* renderer);

// Runs the after-passes over `pixels` (pixelCount float RGBA pixels) and
// writes them into the output buffer by render mode and bit depth.
void ComposeOutput(FlareRenderer* renderer, float* pixels);

// Unlocks the frame's buffers, scratch memory and textures, and the handle
// of an after-pass that a fault stopped, if a frame holds them, then
// disposes the buffer handles.
void ReleaseFrameBuffers(FlareRenderer* renderer);
