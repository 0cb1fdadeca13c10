// The Streak element: thin, bright streaks through the element's position,
// each a fan of six triangles shaded by a 1 / distance falloff with a bright
// core, repeated by a replicator at stepped angles with random spacing and
// size. Its record, the copies (shared by both paths), its CPU shader and its
// GPU draw live together here.
#pragma once
#include <cstdint>

#include "engine/elements/element_registry.h"
#include "engine/render/element_state.h"
#include "engine/render/four_lanes.h"
#include "engine/render/rasterizer.h"

struct StreakState : ElementState {
  float copyAngle;  // radians
  float symmetry;   // 0.1 .. 1: length of the right half
  float fanEnds;    // width of the left ends
  float coreTerm;   // 90 / "Core Intensity"
  float feathering;
  int32_t autoRotate;  // 0 None, 1 To Light, 2 To Center
};

namespace Render {

// Attributes a0, a1: the streak coordinate (u along, v across); a2: the
// distance along the arm, which colours the streak.
class StreakShader final : public PixelShader {
 public:
  StreakShader(const StreakState* streak, float brightness)
      : streak_(streak),
        brightness_(brightness),
        coreTerm_(streak->coreTerm),
        feather_(streak->feathering * lvmath::MaxF(0.0f, (streak->fanEnds - 1.0f) * 0.1f)),
        spectrum_(*streak) {}

  LV_ALWAYS_INLINE void Shade(const float* a, float* pixel) const override {
    const float u = a[0], v = a[1];
    const float m = (1.42f - std::fabs(u)) / 1.42f * feather_ + (1.0f - feather_);
    const float m2 = m * m, m4 = m2 * m2, m10 = m4 * m4 * m2;
    const float d = lvmath::ApproxSqrt((u * u + v * v * m10) * 100.0f) + coreTerm_;
    float value = lvmath::MaxF(0.0f, 1.0f / d - 0.09f) * brightness_;
    if (value < 0.06f) {
      const float t = (value - 0.06f) / 0.06f;
      value *= lvmath::MaxF(0.0f, 0.99f - t * t);
    }
    if (!(value > 0.0f)) return;
    const Float4 color = SpectrumColor(a[2], *streak_);
    for (int k = 0; k < 3; ++k) pixel[k] += value * color.v[k];
  }

  // Shade's formulas four pixels at a time.
  void ShadeSpan(const RasterSpan& span) const {
    ShadeSpanFour(span, [this](const __m128* a, float* pixel) LV_INLINE_LAMBDA {
      using namespace lanes;
      const __m128 u = a[0], v = a[1];
      const __m128 m =
          _mm_add_ps(_mm_mul_ps(_mm_div_ps(_mm_sub_ps(Set(1.42f), Abs(u)), Set(1.42f)), Set(feather_)),
                     Set(1.0f - feather_));
      const __m128 m2 = _mm_mul_ps(m, m), m4 = _mm_mul_ps(m2, m2);
      const __m128 m10 = _mm_mul_ps(_mm_mul_ps(m4, m4), m2);
      const __m128 q = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(u, u), _mm_mul_ps(_mm_mul_ps(v, v), m10)), Set(100.0f));
      const __m128 d = _mm_add_ps(ApproxSqrt(q), Set(coreTerm_));
      __m128 value =
          _mm_mul_ps(NotBelowZero(_mm_sub_ps(_mm_div_ps(Set(1.0f), d), Set(0.09f))), Set(brightness_));
      const __m128 t = _mm_div_ps(_mm_sub_ps(value, Set(0.06f)), Set(0.06f));
      const __m128 soft = _mm_mul_ps(value, NotBelowZero(_mm_sub_ps(Set(0.99f), _mm_mul_ps(t, t))));
      value = Select(_mm_cmplt_ps(value, Set(0.06f)), soft, value);
      if (_mm_movemask_ps(_mm_cmpgt_ps(value, _mm_setzero_ps())) == 0) return;
      __m128 rgb[3];
      spectrum_.Color(a[2], rgb);
      AddFour(pixel, value, rgb);
    });
  }

 private:
  const StreakState* streak_;
  float brightness_;
  float coreTerm_;
  float feather_;
  lanes::Spectrum spectrum_;
};

}  // namespace Render
