// The Sparkle element: many small, soft, elongated specks scattered around
// the element's position, each pointing outward along its own direction at
// its own distance, with random length, thickness and brightness that
// flicker over time. Its record, the sparkle list (shared by both paths),
// its CPU shader and its GPU draw live together here.
#pragma once
#include <cstdint>

#include "engine/elements/element_motion.h"
#include "engine/elements/element_registry.h"
#include "engine/render/element_state.h"
#include "engine/render/four_lanes.h"
#include "engine/render/rasterizer.h"

// One speck: its direction (radians, 0 along +y), length, distance from the
// element and brightness.
struct SparkleRecord {
  float angle, length, spread, brightness;
};

struct SparkleState : ElementState {
  SparkleRecord* sparkles;
  float baseAngle;  // radians
  const float* thickness;
  Completion completion;
  int32_t count;
  int32_t autoRotate;  // 0 None, 1 To Light, 2 To Center
};

namespace Render {

// Attributes a0, a1: the speck coordinate (its length 1 at the middle of
// each edge); a2: the spectrum coordinate; a3: the speck's brightness.
class SparkleShader final : public PixelShader {
 public:
  SparkleShader(const SparkleState* sparkle, float brightness)
      : sparkle_(sparkle), brightness_(brightness), spectrum_(*sparkle) {}

  LV_ALWAYS_INLINE void Shade(const float* a, float* pixel) const override {
    const float value = lvmath::MaxF(0.0f, 1.0f - lvmath::ApproxLength(a[0], a[1])) * brightness_ * a[3];
    if (!(value > 0.0f)) return;
    const Float4 color = SpectrumColor(a[2], *sparkle_);
    for (int k = 0; k < 3; ++k) pixel[k] += value * color.v[k];
  }

  // Shade's formulas four pixels at a time.
  void ShadeSpan(const RasterSpan& span) const {
    ShadeSpanFour(span, [this](const __m128* a, float* pixel) LV_INLINE_LAMBDA {
      using namespace lanes;
      const __m128 value = _mm_mul_ps(
          _mm_mul_ps(NotBelowZero(_mm_sub_ps(Set(1.0f), ApproxLength(a[0], a[1]))), Set(brightness_)), a[3]);
      if (_mm_movemask_ps(_mm_cmpgt_ps(value, _mm_setzero_ps())) == 0) return;
      __m128 rgb[3];
      spectrum_.Color(a[2], rgb);
      AddFour(pixel, value, rgb);
    });
  }

 private:
  const SparkleState* sparkle_;
  float brightness_;
  lanes::Spectrum spectrum_;
};

}  // namespace Render
