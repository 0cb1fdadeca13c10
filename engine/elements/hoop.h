// The Hoop element: a ring of rays on a circle that starts at the element's
// position and swings out on the side away from the light; its size and
// orientation follow the vector from the flare's centre to its light. With
// "Continuous" on the rays form one closed, feathered band, otherwise they
// are separate dashes. Its record, the random table (shared by both paths),
// its CPU shaders and its GPU draw live together here.
#pragma once
#include <cstdint>

#include "engine/elements/element_registry.h"
#include "engine/render/element_state.h"
#include "engine/render/four_lanes.h"
#include "engine/render/rasterizer.h"

struct HoopState : ElementState {
  int32_t sides;
  float rayLength;
  float completion, softness, completionRotation;  // radians
  float sizeFactor;  // the circle's size
  float dashThickness, spacing;
  const float* random;  // (u, v) per side: u shortens a ray, v brightens it or moves its dash out
  bool continuous;
};

namespace Render {

// The band's attributes: a0 0 on the circle and 1 at a ray's end, a1 the
// opacity. A dash's: a0, a1 the dash coordinate (1 at the middle of each
// edge), a2 the opacity, a3 0..1 along the dash. Colours with color1.
class HoopShader : public PixelShader {
 public:
  HoopShader(const HoopState* hoop, float brightness)
      : hoop_(hoop), brightness_(brightness), continuous_(hoop->continuous), spectrum_(*hoop) {}

  void Shade(const float* a, float* pixel) const override {
    const float value = Value(a);
    if (!(value > 0.0f)) return;
    for (int k = 0; k < 3; ++k) pixel[k] += value * hoop_->color1[k];
  }

  // Four pixels at a time, in the element's first colour.
  void ShadeSpan(const RasterSpan& span) const {
    ShadeSpanFour(span, [this](const __m128* a, float* pixel) LV_INLINE_LAMBDA {
      const __m128 value = ValueFour(a);
      lanes::AddFour(pixel, value, hoop_->color1);
    });
  }

 protected:
  LV_ALWAYS_INLINE __m128 ValueFour(const __m128* a) const {
    using namespace lanes;
    if (continuous_) {
      const __m128 across = _mm_sub_ps(_mm_mul_ps(Set(2.0f), a[0]), Set(1.0f));
      return _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(Set(1.0f), _mm_mul_ps(across, across)), a[1]), Set(brightness_));
    }
    return _mm_mul_ps(_mm_mul_ps(NotBelowZero(_mm_sub_ps(Set(1.0f), ApproxLength(a[0], a[1]))), a[2]),
                      Set(brightness_));
  }

  LV_ALWAYS_INLINE float Value(const float* a) const {
    if (continuous_) {
      const float across = 2.0f * a[0] - 1.0f;
      return (1.0f - across * across) * a[1] * brightness_;
    }
    return lvmath::MaxF(0.0f, 1.0f - lvmath::ApproxLength(a[0], a[1])) * a[2] * brightness_;
  }
  LV_ALWAYS_INLINE float Coordinate(const float* a) const { return continuous_ ? a[0] : a[3]; }

  const HoopState* hoop_;
  float brightness_;
  bool continuous_;
  lanes::Spectrum spectrum_;
};

// Colours with the spectrum or gradient along the ray or the dash.
class HoopShaderSpectrum final : public HoopShader {
 public:
  using HoopShader::HoopShader;

  void Shade(const float* a, float* pixel) const override {
    const float value = Value(a);
    if (!(value > 0.0f)) return;
    const Float4 color = SpectrumColor(Coordinate(a), *hoop_);
    for (int k = 0; k < 3; ++k) pixel[k] += value * color.v[k];
  }

  // Four pixels at a time in the spectrum colouring.
  void ShadeSpan(const RasterSpan& span) const {
    ShadeSpanFour(span, [this](const __m128* a, float* pixel) LV_INLINE_LAMBDA {
      const __m128 value = ValueFour(a);
      if (_mm_movemask_ps(_mm_cmpgt_ps(value, _mm_setzero_ps())) == 0) return;
      __m128 rgb[3];
      spectrum_.Color(continuous_ ? a[0] : a[3], rgb);
      lanes::AddFour(pixel, value, rgb);
    });
  }
};

}  // namespace Render
