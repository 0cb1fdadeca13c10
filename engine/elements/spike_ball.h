// The Spike Ball element: a burst of broad, tapering spikes from the
// element's position, each with its own random length, width and
// brightness that flicker over time. Its record, the spike list (shared by
// both paths), its CPU shader and its GPU draw live together here.
#pragma once
#include <cmath>
#include <cstdint>

#include "engine/elements/element_registry.h"
#include "engine/render/element_state.h"
#include "engine/render/four_lanes.h"
#include "engine/render/rasterizer.h"

// One spike: its angle (radians, 0 along +y), length, width and brightness.
struct SpikeBallSpike {
  float angle, length, thickness, brightness;
};

struct SpikeBallState : ElementState {
  const SpikeBallSpike* spikes;
  float baseAngle;  // radians
  int32_t count;
  int32_t autoRotate;  // 0 None, 1 To Light, 2 To Center
};

// |atan2(y, x)| as the ratio t = |y| / x >= 0 gives it, to about 1e-5
// radians: an odd polynomial on [0, 1], and pi/2 - atan(1 / t) above. The
// spike ball's taper needs an arc tangent for most of its pixels, where the
// C library's costs more than everything else the shader does.
inline float AtanOfRatio(float t) {
  const bool above = t > 1.0f;
  const float u = above ? 1.0f / t : t;
  const float u2 = u * u;
  const float a =
      u * (0.99997726f +
           u2 * (-0.33262347f + u2 * (0.19354346f + u2 * (-0.11643287f + u2 * (0.05265332f + u2 * -0.01172120f)))));
  return above ? 1.5707963f - a : a;
}

namespace Render {

// Attributes a0: 0 at the element, 1 at the tip; a1: -1 and 1 at the side
// edges; a2: the spike's brightness.
class SpikeBallShader final : public PixelShader {
 public:
  SpikeBallShader(const SpikeBallState* ball, float brightness)
      : ball_(ball), brightness_(brightness), spectrum_(*ball) {}

  LV_ALWAYS_INLINE void Shade(const float* a, float* pixel) const override {
    const float x = a[0], y = a[1];
    const float c = lvmath::ApproxSqrt(x * x + y * y + 0.00001f);
    if (!(c < 1.0f)) return;
    // The taper narrows the rectangle into a point: it is 0 from 1.2987
    // radians off the axis on, so the arc tangent is needed only inside
    // about 1.3 (|y| = 3.7 x).
    if (y != 0.0f && !(std::fabs(y) <= 3.7f * x)) return;
    const float v = lvmath::ApproxSqrt(25.0f * x * x + 5.0f * y * y + 0.00001f);
    float value = (1.0f - c) * a[2] * brightness_ / (v + 0.25f);
    const float angle = x > 0.0f ? AtanOfRatio(std::fabs(y) / x) : 0.0f;  // x = 0 only with y = 0 here
    value *= lvmath::MaxF(0.0f, 1.0f - 0.77f * angle);
    if (!(value > 0.0f)) return;
    const Float4 color = SpectrumColor(x, *ball_);
    for (int k = 0; k < 3; ++k) pixel[k] += value * color.v[k];
  }

  // Shade's formulas four pixels at a time.
  void ShadeSpan(const RasterSpan& span) const {
    ShadeSpanFour(span, [this](const __m128* a, float* pixel) LV_INLINE_LAMBDA { ShadeFour(a, pixel); });
  }

 private:
  LV_ALWAYS_INLINE void ShadeFour(const __m128* a, float* pixel) const {
    using namespace lanes;
    const __m128 x = a[0], y = a[1], zero = _mm_setzero_ps();
    const __m128 xx = _mm_mul_ps(x, x), yy = _mm_mul_ps(y, y);
    const __m128 q = _mm_add_ps(_mm_add_ps(xx, yy), Set(0.00001f));
    const __m128 c = ApproxSqrt(q);  // 0 for NaN, as lvmath::ApproxSqrt
    const __m128 ay = Abs(y);
    const __m128 shown = _mm_and_ps(_mm_cmplt_ps(c, Set(1.0f)),
                                    _mm_or_ps(_mm_cmpeq_ps(y, zero), _mm_cmple_ps(ay, _mm_mul_ps(Set(3.7f), x))));
    if (_mm_movemask_ps(shown) == 0) return;
    const __m128 w = _mm_add_ps(_mm_add_ps(_mm_mul_ps(Set(25.0f), xx), _mm_mul_ps(Set(5.0f), yy)), Set(0.00001f));
    const __m128 v = ApproxSqrt(w);
    __m128 value = _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(Set(1.0f), c), a[2]), Set(brightness_));
    value = _mm_div_ps(value, _mm_add_ps(v, Set(0.25f)));
    const __m128 right = _mm_cmpgt_ps(x, zero);
    const __m128 angle = _mm_and_ps(right, lanes::AtanOfRatio(_mm_div_ps(ay, Select(right, x, Set(1.0f)))));
    value = _mm_mul_ps(value, NotBelowZero(_mm_sub_ps(Set(1.0f), _mm_mul_ps(Set(0.77f), angle))));
    value = _mm_and_ps(value, shown);
    __m128 rgb[3];
    spectrum_.Color(x, rgb);
    AddFour(pixel, value, rgb);
  }

  const SpikeBallState* ball_;
  float brightness_;
  lanes::Spectrum spectrum_;
};

}  // namespace Render
