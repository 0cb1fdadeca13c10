// The passes that run over the frame's float image before composition, in
// this order: lens texture, chromatic aberration, colour correction, trigger
// preview.
#pragma once
#include <cstdint>

struct FlareRenderer;

void ApplyLensTexture(FlareRenderer* renderer, float* pixels);
// 0, or 4 when the copy of the image cannot be allocated (image unchanged).
int32_t ApplyChromaticAberration(FlareRenderer* renderer, float* pixels);
int32_t ApplyColorCorrection(FlareRenderer* renderer, float* pixels);
void DrawTriggerPreview(FlareRenderer* renderer, float* pixels);
