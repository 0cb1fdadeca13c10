// Shimmer and Glint: many fine rays around the element's position. Shimmer
// is a closed star of randomly long spikes drawn three times with a small
// angular offset; Glint is a set of separate thin rays, each a narrow
// diamond from the centre to its tip. Both flicker their lengths over time
// and can be cut to a sector. Their records, the spike lists (shared by both
// paths), the CPU shaders and the GPU draws live together here.
#pragma once
#include <cmath>
#include <cstdint>

#include "engine/elements/element_motion.h"
#include "engine/elements/element_registry.h"
#include "engine/render/element_state.h"
#include "engine/render/four_lanes.h"
#include "engine/render/rasterizer.h"

// One ray: its angle (radians, 0 along +y) and its length.
struct Spike {
  float angle, length;
};

struct SpikeState : ElementState {
  const Spike* spikes;
  float passAngle;  // radians
  Completion completion;
  float thickness;  // Glint: the width of a ray's sides
  int32_t count;
  int32_t autoRotate;  // 0 None, 1 To Light, 2 To Center
  bool glint;
};

namespace Render {

// Shared by both shaders: the falloff along a ray, cut to the completion
// sector. Attributes a0, a1: the point's direction in completion space;
// a2: the distance along the ray (1 at the tip and the sides).
class SpikeShaderBase {
 protected:
  SpikeShaderBase(const SpikeState* spikes, float brightness, float completion)
      : spikes_(spikes),
        brightness_(brightness),
        completion_(completion),
        cut_(completion < lvmath::kPi),
        spectrum_(*spikes) {}

  LV_ALWAYS_INLINE float Value(const float* a) const {
    const float s = a[2];
    float value = lvmath::MaxF(0.0f, 0.5f / (0.3f * s + 0.05f) * (1.0f - s) * brightness_);
    // With the completion at pi or more no angle is cut.
    if (cut_) value *= CompletionFade(std::fabs(std::atan2(a[0], a[1])), completion_, spikes_->completion.softness);
    return value;
  }
  LV_ALWAYS_INLINE void Add(float value, float coordinate, float* pixel) const {
    if (!(value > 0.0f)) return;
    const Float4 color = SpectrumColor(coordinate, *spikes_);
    for (int k = 0; k < 3; ++k) pixel[k] += value * color.v[k];
  }

  // Value and Add for four pixels; `coordinate` is the attribute that
  // colours (a2 for Shimmer, a3 for Glint).
  template <int coordinate>
  LV_ALWAYS_INLINE void ShadeFour(const __m128* a, float* pixel) const {
    using namespace lanes;
    const __m128 s = a[2];
    __m128 value = _mm_div_ps(Set(0.5f), _mm_add_ps(_mm_mul_ps(Set(0.3f), s), Set(0.05f)));
    value = NotBelowZero(_mm_mul_ps(_mm_mul_ps(value, _mm_sub_ps(Set(1.0f), s)), Set(brightness_)));
    if (cut_)
      value = _mm_mul_ps(value, CompletionFade(AbsAtan2(a[0], a[1]), completion_,
                                               (2.0f * lvmath::kPi - completion_) * spikes_->completion.softness));
    if (_mm_movemask_ps(_mm_cmpgt_ps(value, _mm_setzero_ps())) == 0) return;
    __m128 rgb[3];
    spectrum_.Color(a[coordinate], rgb);
    AddFour(pixel, value, rgb);
  }

  const SpikeState* spikes_;
  float brightness_;
  float completion_;
  bool cut_;
  lanes::Spectrum spectrum_;
};

// Shimmer: coloured along the distance.
class SpikeShader final : public PixelShader, SpikeShaderBase {
 public:
  SpikeShader(const SpikeState* spikes, float brightness, float completion)
      : SpikeShaderBase(spikes, brightness, completion) {}
  LV_ALWAYS_INLINE void Shade(const float* a, float* pixel) const override { Add(Value(a), a[2], pixel); }
  void ShadeSpan(const RasterSpan& span) const {
    ShadeSpanFour(span, [this](const __m128* a, float* pixel) LV_INLINE_LAMBDA { ShadeFour<2>(a, pixel); });
  }
};

// Glint: coloured along a3, 1 at the tip and 0 at the centre and the sides.
class GlintShader final : public PixelShader, SpikeShaderBase {
 public:
  GlintShader(const SpikeState* spikes, float brightness, float completion)
      : SpikeShaderBase(spikes, brightness, completion) {}
  LV_ALWAYS_INLINE void Shade(const float* a, float* pixel) const override { Add(Value(a), a[3], pixel); }
  void ShadeSpan(const RasterSpan& span) const {
    ShadeSpanFour(span, [this](const __m128* a, float* pixel) LV_INLINE_LAMBDA { ShadeFour<3>(a, pixel); });
  }
};

}  // namespace Render
