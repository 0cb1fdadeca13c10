// Where the GPU path meets the rest of the renderer.
//
// Until the GPU path is built, InitGpuContext reports that the GPU is off, so
// gpuStatus is non-zero and every frame takes the CPU path; the frame hooks
// below are therefore never reached. The GPU path replaces gpu_seam.cpp.
#pragma once
#include <cstdint>

struct FlareRenderer;
struct IntRect;
struct Float2;
struct GlowState;

// Makes the renderer's own context and programs; returns the GPU status.
int32_t InitGpuContext(FlareRenderer* renderer);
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
