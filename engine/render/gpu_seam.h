// Where the GPU path meets the rest of the renderer.
//
// The Windows build implements these over OpenGL (gpu/gpu_renderer.cpp).
// Builds without OpenGL (the native tree) link gpu_seam.cpp, whose
// InitGpuContext reports the GPU off, so gpuStatus is non-zero and every
// frame takes the CPU path; the frame hooks are then never reached.
#pragma once
#include <cstdint>

#include "sdk/host_api.h"

struct FlareRenderer;
struct IntRect;
struct Float2;
struct GlowState;
struct TextureEntry;

// Makes the renderer's own context and programs; returns the GPU status.
int32_t InitGpuContext(FlareRenderer* renderer, PF_InData* inData);
// Deletes everything GPU-side; safe to call at any time. Returns 0.
int32_t ReleaseGpu(FlareRenderer* renderer);

// Frame start on the GPU: true when the targets are bound and cleared; false
// sends the frame to the CPU path (the caller releases the GPU).
bool GpuBeginFrame(FlareRenderer* renderer);
// Scaling, screen, lens pass, read-back and composition; 0 or 512.
int32_t GpuFinishFrame(FlareRenderer* renderer);
// Merges the flare target into the frame target.
void GpuColorizeFlare(FlareRenderer* renderer);
// Draws one glow with the glow program inside `box` (pixels).
void GpuDrawGlow(FlareRenderer* renderer, const GlowState& glow, Float2 position, float brightness, float angle,
                 const IntRect& box);

// Deletes the entry's OpenGL texture, with the renderer's context current
// (the caller may run while another context is current); sets it to 0.
void DeleteEntryTexture(FlareRenderer* renderer, TextureEntry* entry);
// Uploads the five custom-layer slots of the element list as textures with
// their mipmaps; nothing while the GPU is not ready. Returns 0.
int32_t UploadCustomLayerTextures(FlareRenderer* renderer, PF_InData* inData);
