// The Glow element: a soft radial light whose intensity falls off as a power
// of the inverse distance from its centre. Its record, its placement (shared
// by both paths), its CPU shader and its GPU draw live together here.
#pragma once
#include <cstdint>

#include "engine/elements/element_registry.h"
#include "engine/render/element_state.h"
#include "engine/render/four_lanes.h"
#include "engine/render/power_table.h"
#include "engine/render/rasterizer.h"

struct GlowState : ElementState {
  float inverseGamma;
  float glowAngle;     // radians
  int32_t autoRotate;  // 0 None, 1 To Light, 2 To Center
};

namespace Render {

// Attributes a0, a1: the glow coordinate (distance 1 = the glow's scale).
// The values the inner loop needs are copied out of the glow record.
class GlowShader final : public PixelShader {
 public:
  GlowShader(const GlowState* glow, float brightness)
      : glow_(glow),
        brightness_(brightness),
        inverseGamma_(glow->inverseGamma),
        plain_(glow->spectrumMode == 0),
        color_{glow->color1[0], glow->color1[1], glow->color1[2]} {}

  LV_ALWAYS_INLINE void Shade(const float* attributes, float* pixel) const override {
    // Keep in step with ShadeFour.
    const float q = attributes[0] * attributes[0] + attributes[1] * attributes[1] + 1e-10f;
    const float d = q * lvmath::ApproxRsqrt(q);
    const float value = TablePow(brightness_ / (d + 0.5f), inverseGamma_) - 0.005f;
    if (!(value > 0.0f)) return;
    if (plain_) {
      for (int k = 0; k < 3; ++k) pixel[k] += value * color_[k];
    } else {
      const Float4 color = SpectrumColor(d, *glow_);
      for (int k = 0; k < 3; ++k) pixel[k] += value * color.v[k];
    }
  }

  // Four pixels at a time; the same operations in the same order as Shade,
  // so the image is the same to the bit in the plain colour (the spectrum
  // colours are Shade's formulas in four lanes).
  void ShadeSpan(const RasterSpan& span) const {
    if (plain_) {
      ShadeSpanByFour(*this, span, [this](__m128 x, __m128 y, float* pixel) LV_INLINE_LAMBDA { ShadeFour(x, y, pixel); });
    } else {
      const lanes::Spectrum spectrum(*glow_);
      ShadeSpanByFour(*this, span, [&](__m128 x, __m128 y, float* pixel) LV_INLINE_LAMBDA {
        __m128 d;
        const __m128 value = ValueFour(x, y, &d);
        if (_mm_movemask_ps(_mm_cmpgt_ps(value, _mm_setzero_ps())) == 0) return;
        __m128 rgb[3];
        spectrum.Color(d, rgb);
        lanes::AddFour(pixel, value, rgb);
      });
    }
  }

 private:
  LV_ALWAYS_INLINE void ShadeFour(__m128 a0, __m128 a1, float* pixel) const {
    __m128 d;
    const __m128 value = ValueFour(a0, a1, &d);
    const __m128 color = _mm_setr_ps(color_[0], color_[1], color_[2], 0.0f);
    alignas(16) float v[4];
    _mm_store_ps(v, value);
    for (int k = 0; k < 4; ++k) {
      float* p = pixel + 4 * k;
      _mm_storeu_ps(p, _mm_add_ps(_mm_loadu_ps(p), _mm_mul_ps(_mm_set1_ps(v[k]), color)));
    }
  }

  // The value of four pixels, 0 where it is not above 0; `distance` gets
  // their distances from the centre.
  LV_ALWAYS_INLINE __m128 ValueFour(__m128 a0, __m128 a1, __m128* distance) const {
    const __m128 q = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, a0), _mm_mul_ps(a1, a1)), _mm_set1_ps(1e-10f));
    const __m128 d = _mm_mul_ps(q, _mm_rsqrt_ps(q));
    const __m128 x = _mm_div_ps(_mm_set1_ps(brightness_), _mm_add_ps(d, _mm_set1_ps(0.5f)));
    const __m128i bits = _mm_castps_si128(x);
    const __m128i exponent =
        _mm_sub_epi32(_mm_and_si128(_mm_srli_epi32(bits, 23), _mm_set1_epi32(0xFF)), _mm_set1_epi32(127));
    alignas(16) int32_t index[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_and_si128(_mm_srli_epi32(bits, 9), _mm_set1_epi32(0x3FFF)));
    const __m128 log2x = _mm_add_ps(_mm_cvtepi32_ps(exponent), _mm_setr_ps(Log2Table[index[0]], Log2Table[index[1]],
                                                                           Log2Table[index[2]], Log2Table[index[3]]));
    const __m128 yv = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(log2x, _mm_set1_ps(8388608.0f)), _mm_set1_ps(inverseGamma_)),
                                 _mm_set1_ps(1065353216.0f));
    const __m128i i = _mm_cvttps_epi32(yv);  // 0x80000000 out of range, as TruncToInt32
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_and_si128(_mm_srli_epi32(i, 5), _mm_set1_epi32(0x3FFFF)));
    const __m128i mantissa = _mm_setr_epi32(Exp2MantissaTable[index[0]], Exp2MantissaTable[index[1]],
                                            Exp2MantissaTable[index[2]], Exp2MantissaTable[index[3]]);
    const __m128 power =
        _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(i, _mm_set1_epi32(static_cast<int32_t>(0xFF800000u))), mantissa));
    __m128 value = _mm_sub_ps(power, _mm_set1_ps(0.005f));
    *distance = d;
    return _mm_and_ps(value, _mm_cmpgt_ps(value, _mm_setzero_ps()));  // nothing where not > 0, NaN included
  }

  const GlowState* glow_;
  float brightness_;
  float inverseGamma_;
  bool plain_;
  float color_[3];
};

}  // namespace Render

// Fills the glow record of an element; false when the element shows nothing
// (gamma below 0.05, black colour).
bool SetUpGlow(const FlareRenderer* renderer, const FlareElement* element, GlowState* glow);

// Where and how strongly a filled-in glow draws, on either path.
struct GlowPlacement {
  Float2 position;   // buffer coordinates, normalised to the layer
  float brightness;  // the shader's final brightness
  float angle;       // radians
  IntRect box;       // pixels the glow can reach, inside the buffer
};

// Places, triggers and sizes a filled-in glow record (a dim glow shrinks
// instead of dimming, so the record's scale may change); false when it
// reaches no pixel.
bool PlaceGlow(const FlareRenderer* renderer, GlowState* glow, GlowPlacement* placement);

// Draws a placed glow through the rasteriser. Returns 0.
int32_t RasterizeGlow(FlareRenderer* renderer, const GlowState& glow, const GlowPlacement& placement);
