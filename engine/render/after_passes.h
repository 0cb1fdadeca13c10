// The passes that run over the frame's float image before composition, in
// this order: lens texture, chromatic aberration, colour correction, trigger
// preview.
#pragma once
#include <cstdint>

#include "engine/memory_handles.h"

struct Flare;
struct FlareRenderer;
struct TextureEntry;

// The picture the lens texture pass draws in the current frame, loaded on
// its first use (unless the frame reads no file); null when the pass draws
// nothing ("None", a radius or a scale not above 0, no light, or a picture
// that cannot be had).
TextureEntry* LensPictureForFrame(FlareRenderer* renderer);

// Reads the picture that the lens pass of `flare` would draw from its file,
// if it has not been read yet: for a caller whose frame reads no file
// (FrameRequest::readsLensFile).
void LoadLensPictureOf(FlareRenderer* renderer, const Flare* flare);

// Locks `handle` for an after-pass of the open frame and notes it in
// frame.passLock until UnlockPassHandle; null when refused (nothing noted).
void* LockPassHandle(FlareRenderer* renderer, MemoryHandle handle);
// Unlocks the handle an after-pass holds, if any. Closing a frame calls it
// too, for a pass that never reached its own unlock.
void UnlockPassHandle(FlareRenderer* renderer);

void ApplyLensTexture(FlareRenderer* renderer, float* pixels);
// 0, or 4 when the copy of the image cannot be allocated (image unchanged).
int32_t ApplyChromaticAberration(FlareRenderer* renderer, float* pixels);
int32_t ApplyColorCorrection(FlareRenderer* renderer, float* pixels);
void DrawTriggerPreview(FlareRenderer* renderer, float* pixels);
