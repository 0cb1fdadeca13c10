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
      : spikes_(spikes), brightness_(brightness), completion_(completion), cut_(completion < lvmath::kPi) {}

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

  const SpikeState* spikes_;
  float brightness_;
  float completion_;
  bool cut_;
};

// Shimmer: coloured along the distance.
class SpikeShader final : public PixelShader, SpikeShaderBase {
 public:
  SpikeShader(const SpikeState* spikes, float brightness, float completion)
      : SpikeShaderBase(spikes, brightness, completion) {}
  LV_ALWAYS_INLINE void Shade(const float* a, float* pixel) const override { Add(Value(a), a[2], pixel); }
};

// Glint: coloured along a3, 1 at the tip and 0 at the centre and the sides.
class GlintShader final : public PixelShader, SpikeShaderBase {
 public:
  GlintShader(const SpikeState* spikes, float brightness, float completion)
      : SpikeShaderBase(spikes, brightness, completion) {}
  LV_ALWAYS_INLINE void Shade(const float* a, float* pixel) const override { Add(Value(a), a[3], pixel); }
};

}  // namespace Render
