// The Streak element: thin, bright streaks through the element's position,
// each a fan of six triangles shaded by a 1 / distance falloff with a bright
// core, repeated by a replicator at stepped angles with random spacing and
// size. Its record, the copies (shared by both paths), its CPU shader and its
// GPU draw live together here.
#pragma once
#include <cstdint>

#include "engine/elements/element_registry.h"
#include "engine/render/element_state.h"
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
        feather_(streak->feathering * lvmath::MaxF(0.0f, (streak->fanEnds - 1.0f) * 0.1f)) {}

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

 private:
  const StreakState* streak_;
  float brightness_;
  float coreTerm_;
  float feather_;
};

}  // namespace Render
