// The GL side of a GPU frame, on a GpuDevice: binding and clearing the two
// targets, merging a flare into the frame, drawing one glow, and finishing
// (weight, screen blend, read-back). The renderer-facing functions in
// gpu_renderer.cpp feed these from the frame and flare state.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/gpu/gpu_device.h"

// Pixel rectangle: columns xmin..xmax-1, rows ymin..ymax-1 (row 0 = the
// layer's top row, which is also GL's row 0: the targets are read back
// from their first row).
struct GpuBox {
  int32_t xmin, ymin, xmax, ymax;
};

// Makes the targets ready for bufferWidth x bufferHeight, clears both
// inside the layer viewport and leaves the flare target bound with
// additive blending. False on a GL error or an incomplete framebuffer.
bool BeginGpuTargets(GpuDevice* device, int32_t bufferWidth, int32_t bufferHeight, int32_t layerWidth,
                     int32_t layerHeight);

// Adds the flare target into the frame target (colorized when `colorize`
// > 0 towards `color`) and clears the flare target.
void MergeFlareTarget(GpuDevice* device, int32_t layerWidth, int32_t layerHeight, float colorize,
                      const float color[3]);

// Draws the unit quad with the program of `slot` inside `box`, after
// setting the given uniforms (an element's program and its values).
void DrawProgramQuad(GpuDevice* device, GpuProgramSlot slot, const GpuUniform* uniforms, size_t count, GpuBox box);

// Draws vertices of a shared vertex buffer with an element's program,
// after setting its uniforms and uniform arrays; nothing for a draw outside
// the buffer.
void DrawProgramBuffer(GpuDevice* device, const GpuBufferDraw& draw);

// The same with `texture` bound on unit 0 (a texture-shape draw).
void DrawProgramTexturedQuad(GpuDevice* device, GpuProgramSlot slot, const GpuUniform* uniforms, size_t count,
                             GpuBox box, uint32_t texture);

// Draws the first `vertexCount` vertices of the fan buffer (vertexBuffers[0])
// as a triangle fan with the program of `slot`; nothing beyond the buffer.
void DrawProgramFan(GpuDevice* device, GpuProgramSlot slot, const GpuUniform* uniforms, size_t count,
                    int32_t vertexCount);
// The lens texture pass of a frame: the picture's texture, lit around every
// light (positions normalised to the layer).
struct GpuLensPass {
  uint32_t texture;
  float scale[2], offset[2], originOffset[2];
  float intensity, inverseRadius, power;
  const float* lightXY;     // x, y per light
  const float* brightness;  // one per light
  size_t lights;
};

// What finishing a frame needs.
struct GpuFinish {
  float weight;     // the frame is scaled by it when not 1
  bool screen;      // "Blend Mode" Screen: 0.6 ln(2c + 1) of every channel
  int32_t layerWidth, layerHeight, bufferWidth, bufferHeight;
  const GpuLensPass* lens;  // null: no lens texture
};

// Scales, applies the screen blend, draws the lens texture and reads the frame back into the
// read-back buffer, then calls compose(context, pixels) on the mapped
// float RGBA pixels (bufferWidth x bufferHeight, first row first).
// Returns false when a GL error was seen or the buffer did not map (then
// compose is not called).
bool FinishGpuTargets(GpuDevice* device, const GpuFinish& finish, void (*compose)(void* context, float* pixels),
                      void* context);
