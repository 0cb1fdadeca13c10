// Circles: the Ring element, the circle-shaped objects of Multi Iris, Lens
// Orbs and Iris, and Caustic's rings. A disc with a soft edge, hollowed
// into a ring or outlined, cut by the completion, coloured along its
// radius. DrawCircle draws one on the frame's path: the circle program
// over its own quad, or CircleShader through the rasteriser.
#pragma once
#include <cstdint>

#include "engine/elements/shape_state.h"
#include "engine/render/rasterizer.h"

namespace Render {

// Attributes a0, a1: the local position (-1..1 over the circle's square).
class CircleShader final : public PixelShader {
 public:
  CircleShader(const ShapeState* shape, bool outline, float completion, float completionOffset, float outlineIntensity,
               float scaleX, float scaleY)
      : outline_(outline),
        partial_(completion < lvmath::kPi),
        completion_(completion),
        completionOffset_(completionOffset),
        outlineIntensity_(outlineIntensity),
        scaleX_(scaleX),
        scaleY_(scaleY),
        shape_(shape),
        plainDisc_(!outline && !partial_ && shape->ringThickness <= 0.0f && shape->spectrumMode == 0) {}

  void Shade(const float* attributes, float* pixel) const override;

  // Four pixels at a time: for a plain-coloured whole disc without outline
  // (the common object) with the same operations in the same order as
  // Shade, so the image is the same to the bit; rings, outlines and
  // spectrum colours with Shade's formulas. A cut disc goes through Shade.
  void ShadeSpan(const RasterSpan& span) const;

 private:
  void ShadeFourDisc(__m128 a0, __m128 a1, float* pixel) const;
  void ShadeFour(const __m128* a, float* pixel) const;

  bool outline_;
  bool partial_;
  float completion_;
  float completionOffset_;
  float outlineIntensity_;
  float scaleX_, scaleY_;
  const ShapeState* shape_;
  bool plainDisc_;
};

}  // namespace Render

// Draws one circle of the record (Ring values set by DrawRingElement).
// Returns 0.
int32_t DrawCircle(FlareRenderer* renderer, ShapeState* shape);
