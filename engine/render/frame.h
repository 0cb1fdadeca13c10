// Frame lifecycle: BeginFrame, any number of RenderFlare calls (and further
// motion-blur sub-frames), FinishFrame, which composes into the caller's
// output buffer.
#pragma once
#include <cstdint>

#include "engine/render/renderer.h"

// Bit 0 of BeginFrame's flags: begin a new frame. Other bits are the caller's.
constexpr uint32_t kFrameBegin = 1;

// Opens a frame (flags bit 0) or continues the open one with another
// motion-blur sub-frame (bit 0 clear: the buffers keep what earlier
// sub-frames drew). A continuation without an open frame of the same buffer
// size begins a new frame instead.
// Returns 0; 4 when the CPU buffers cannot be allocated; 512 when a host
// handle cannot be locked or the arguments cannot describe a frame (no host
// memory callbacks, no output pixels, row bytes shorter than a row). After a
// failure nothing is drawn and FinishFrame leaves the output untouched and
// returns the same code.
int32_t BeginFrame(FlareRenderer* renderer, PF_InData* inData, void* outputPixels, int32_t bufferWidth,
                   int32_t bufferHeight, int32_t outputRowBytes, int32_t layerWidth, int32_t layerHeight,
                   Float2 originOffset, int16_t bitDepth, int32_t renderMode, int32_t colorMode, float evolutionDegrees,
                   float timeSeconds, uint8_t gpuWish, uint32_t flags, float weight);

// Scales by the sub-frame weight, applies the screen blend, composes into the
// output and closes the frame. Returns 0, the failed BeginFrame's code, or
// 512 when no frame is open or the GPU read-back failed.
int32_t FinishFrame(FlareRenderer* renderer);

// Runs the after-passes over `pixels` (pixelCount float RGBA pixels) and
// writes them into the output buffer by render mode and bit depth.
void ComposeOutput(FlareRenderer* renderer, float* pixels);

// Unlocks the frame's buffers, scratch memory and textures if a frame holds
// them, then disposes the buffer handles.
void ReleaseFrameBuffers(FlareRenderer* renderer, PF_InData* inData);
