// Polygons: the aperture-blade objects of Multi Iris, Lens Orbs and Iris,
// and Caustic's core. A regular polygon whose sides can bow out (towards a
// circle) or in, with notched blade ends and a distortion, drawn as a fan
// around its centre: the iris program over the fan buffer, or IrisShader
// through the rasteriser.
#pragma once
#include <cstdint>

#include "engine/elements/shape_state.h"
#include "engine/render/rasterizer.h"

namespace Render {

// Attributes a0, a1: sine and cosine of the completion angle (0 at the
// centre); a2: 1 at the centre, 0 at the rim.
class IrisShader final : public PixelShader {
 public:
  IrisShader(const ShapeState* shape, bool outline, float completion, float outlineIntensity)
      : outline_(outline),
        partial_(completion < lvmath::kPi),
        completion_(completion),
        outlineIntensity_(outlineIntensity),
        shape_(shape) {}

  void Shade(const float* attributes, float* pixel) const override;
  // Shade's formulas four pixels at a time.
  void ShadeSpan(const RasterSpan& span) const;

 private:
  bool outline_;
  bool partial_;
  float completion_;
  float outlineIntensity_;
  const ShapeState* shape_;
};

}  // namespace Render

// Rim steps of a polygon: one per corner for straight sides, more for
// rounded or notched ones. `sides` is brought into 3..16 first.
int32_t PolygonSidesInRange(int32_t sides);
int32_t PolygonRimSteps(int32_t sides, float roundness, float notching);

// Draws one polygon of the record. Returns 0.
int32_t DrawPolygon(FlareRenderer* renderer, ShapeState* shape);
