// Where the GPU path meets the rest of the renderer.
//
// The Windows build implements these over OpenGL (gpu/gpu_renderer.cpp).
// Builds without OpenGL (the native tree) link gpu_seam.cpp, whose
// InitGpuContext reports the GPU off, so the GPU status is non-zero and
// every frame takes the CPU path; the frame hooks are then never reached.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/gpu/gpu_device.h"

struct FlareRenderer;
struct IntRect;
struct TextureEntry;

// Makes the renderer's own context and programs; returns the GPU status.
int32_t InitGpuContext(FlareRenderer* renderer);
// Deletes everything GPU-side; does its work once per start. Returns 0.
int32_t ReleaseGpu(FlareRenderer* renderer);

enum class GpuFrameStart {
  kReady,     // the targets are bound and cleared
  kTooLarge,  // the frame exceeds the largest texture: this frame draws on the CPU
  kFailed,    // a GL error or an incomplete framebuffer: the GPU is of no further use
};
GpuFrameStart GpuBeginFrame(FlareRenderer* renderer);
// Makes the renderer's context current again for a further sub-frame.
void GpuResumeFrame(FlareRenderer* renderer);
// Scaling, screen, lens pass, read-back and composition; 0 or 512.
int32_t GpuFinishFrame(FlareRenderer* renderer);
// Merges the flare target into the frame target.
void GpuColorizeFlare(FlareRenderer* renderer);
// Draws the unit quad with the program of `slot` (GpuProgramSlot) inside
// `box` (pixels), after setting the given uniforms: an element's GPU draw.
void GpuDrawQuad(FlareRenderer* renderer, int32_t slot, const GpuUniform* uniforms, size_t count, const IntRect& box);
// Draws vertices of a shared vertex buffer with an element's program.
void GpuDrawBuffer(FlareRenderer* renderer, const GpuBufferDraw& draw);

// Draws the first `vertexCount` vertices of the shared fan buffer (vertex 0
// the centre, vertex i the rim step i - 1) as a triangle fan with the
// program of `slot`: a polygon's GPU draw.
void GpuDrawFan(FlareRenderer* renderer, int32_t slot, const GpuUniform* uniforms, size_t count, int32_t vertexCount);
// GpuDrawQuad with `texture` bound on texture unit 0.
void GpuDrawTexturedQuad(FlareRenderer* renderer, int32_t slot, const GpuUniform* uniforms, size_t count,
                         const IntRect& box, uint32_t texture);
// The entry's OpenGL texture, uploaded with its mipmaps from `argb` (its
// locked pixels) when it has none yet; 0 when that fails.
uint32_t GpuEntryTexture(FlareRenderer* renderer, TextureEntry* entry, const uint8_t* argb);

// Deletes the entry's OpenGL texture, with the renderer's context current
// (the caller may run while another context is current); sets it to 0.
void DeleteEntryTexture(FlareRenderer* renderer, TextureEntry* entry);
// Uploads the five custom-layer slots of the element list as textures with
// their mipmaps; nothing while the GPU is not ready. Returns 0.
int32_t UploadCustomLayerTextures(FlareRenderer* renderer);
