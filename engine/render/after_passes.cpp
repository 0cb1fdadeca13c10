// The after-passes leave the image unchanged until the lens texture,
// aberration and colour correction work is built; composition already calls
// them in their final order.
#include "engine/render/after_passes.h"

void ApplyLensTexture(FlareRenderer* renderer, float* pixels) {
  (void)renderer;
  (void)pixels;
}

int32_t ApplyChromaticAberration(FlareRenderer* renderer, float* pixels) {
  (void)renderer;
  (void)pixels;
  return 0;
}

int32_t ApplyColorCorrection(FlareRenderer* renderer, float* pixels) {
  (void)renderer;
  (void)pixels;
  return 0;
}

void DrawTriggerPreview(FlareRenderer* renderer, float* pixels) {
  (void)renderer;
  (void)pixels;
}
