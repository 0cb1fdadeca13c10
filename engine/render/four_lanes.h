// Four pixels at a time: what the CPU shaders' span loops share.
//
// A shader that brings its own ShadeSpan (see rasterizer.h) hands
// ShadeSpanFour a function of four pixels: it gets the four attributes of
// four neighbouring pixels as four-lane vectors and adds into those pixels.
// The lane helpers below compute what the scalar shaders compute, with the
// same formulas, where a C library function is replaced: floor exactly,
// sin to about 1e-7 and the arc tangent to about 1e-5 radians, far below
// what an 8-bit or 16-bit output or the GPU comparison can see. NaN,
// infinities and the sign of a zero come out as from the C library.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "engine/render/element_state.h"
#include "engine/render/fast_math.h"
#include "engine/render/rasterizer.h"

namespace lanes {

inline __m128 Set(float v) { return _mm_set1_ps(v); }
inline __m128 Abs(__m128 v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF))); }
// mask ? a : b
inline __m128 Select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
// max(0, v) with NaN giving 0, as lvmath::MaxF(0, v) and std::max(0.0f, v).
inline __m128 NotBelowZero(__m128 v) { return _mm_max_ps(v, _mm_setzero_ps()); }

// floor(v). SSE2 has no rounding instruction: truncate and step down where
// that went up. Values of 2^23 and more in size are whole already (and do
// not fit the conversion); NaN stays NaN.
inline __m128 Floor(__m128 v) {
  const __m128 t = _mm_cvtepi32_ps(_mm_cvttps_epi32(v));
  const __m128 f = _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, v), Set(1.0f)));
  return Select(_mm_cmplt_ps(Abs(v), Set(8388608.0f)), f, v);
}

inline __m128 Fract(__m128 v) { return _mm_sub_ps(v, Floor(v)); }

// sin(v) to about 1e-7 for arguments of a few hundred radians: reduced to
// [-pi, pi] by a two-part 2 pi, folded to [-pi/2, pi/2], then the Taylor
// series to the 13th power. NaN and infinities give NaN, like std::sin.
inline __m128 Sin(__m128 v) {
  const __m128 turns = _mm_mul_ps(v, Set(0.15915494309189535f));
  // Round to the nearest whole turn (the conversion's default rounding);
  // beyond 2^22 turns sin has no meaningful value left anyway.
  const __m128 big = _mm_cmpge_ps(Abs(turns), Set(4194304.0f));
  const __m128 k = _mm_andnot_ps(big, _mm_cvtepi32_ps(_mm_cvtps_epi32(turns)));
  __m128 x = _mm_sub_ps(v, _mm_mul_ps(k, Set(6.28125f)));
  x = _mm_sub_ps(x, _mm_mul_ps(k, Set(0.0019353071795864769f)));
  // sin(x) = sin(pi - x) above pi/2, sin(-pi - x) below -pi/2.
  const __m128 pi = Set(3.14159265358979f);
  const __m128 sign = _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(static_cast<int32_t>(0x80000000u))));
  const __m128 signedPi = _mm_or_ps(pi, sign);
  x = Select(_mm_cmpgt_ps(Abs(x), Set(1.57079632679f)), _mm_sub_ps(signedPi, x), x);
  const __m128 x2 = _mm_mul_ps(x, x);
  __m128 p = Set(1.6059043836821613e-10f);  // 1/13!
  p = _mm_sub_ps(_mm_mul_ps(p, x2), Set(2.505210838544172e-08f));
  p = _mm_add_ps(_mm_mul_ps(p, x2), Set(2.755731922398589e-06f));
  p = _mm_sub_ps(_mm_mul_ps(p, x2), Set(1.984126984126984e-04f));
  p = _mm_add_ps(_mm_mul_ps(p, x2), Set(8.333333333333333e-03f));
  p = _mm_sub_ps(_mm_mul_ps(p, x2), Set(1.666666666666667e-01f));
  p = _mm_add_ps(_mm_mul_ps(p, x2), Set(1.0f));
  // Past the reduction's reach: 0, or NaN for the infinities.
  return Select(big, _mm_mul_ps(v, _mm_setzero_ps()), _mm_mul_ps(p, x));
}

// |atan2(y, x)| for x > 0 from the ratio t = |y| / x, as AtanOfRatio: an odd
// polynomial on [0, 1] and pi/2 - atan(1 / t) above, to about 1e-5 radians.
inline __m128 AtanOfRatio(__m128 t) {
  const __m128 above = _mm_cmpgt_ps(t, Set(1.0f));
  const __m128 u = Select(above, _mm_div_ps(Set(1.0f), t), t);
  const __m128 u2 = _mm_mul_ps(u, u);
  __m128 p = Set(-0.01172120f);
  p = _mm_add_ps(_mm_mul_ps(p, u2), Set(0.05265332f));
  p = _mm_add_ps(_mm_mul_ps(p, u2), Set(-0.11643287f));
  p = _mm_add_ps(_mm_mul_ps(p, u2), Set(0.19354346f));
  p = _mm_add_ps(_mm_mul_ps(p, u2), Set(-0.33262347f));
  p = _mm_add_ps(_mm_mul_ps(p, u2), Set(0.99997726f));
  const __m128 a = _mm_mul_ps(u, p);
  return Select(above, _mm_sub_ps(Set(1.5707963f), a), a);
}

// |atan2(y, x)| in 0..pi for any x and y, NaN where either is NaN. At the
// origin it follows the C library: 0 for x = +0, pi for x = -0 (the centre
// of a fan, whose direction attributes are zero, may come out either way,
// and the per-pixel Shade reads it through std::atan2).
inline __m128 AbsAtan2(__m128 y, __m128 x) {
  const __m128 ay = Abs(y), ax = Abs(x);
  // The ratio of the smaller to the larger keeps every quotient in [0, 1].
  const __m128 swap = _mm_cmpgt_ps(ay, ax);
  const __m128 num = _mm_min_ps(ay, ax), den = _mm_max_ps(ay, ax);
  const __m128 zero = _mm_cmpeq_ps(den, _mm_setzero_ps());
  // Both infinite: the ratio is 1 (the C library's quarter turns), not NaN.
  // (min takes its second operand where the first is NaN.)
  __m128 r = AtanOfRatio(_mm_min_ps(_mm_div_ps(num, Select(zero, Set(1.0f), den)), Set(1.0f)));
  r = Select(swap, _mm_sub_ps(Set(1.5707963f), r), r);
  // Left half, -0 included: pi minus the angle to the -x axis.
  const __m128 left = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(x), 31));
  r = Select(left, _mm_sub_ps(Set(3.14159265358979f), r), r);
  // NaN in, NaN out (the comparisons above dropped it).
  const __m128 ordered = _mm_cmpord_ps(x, y);
  return Select(ordered, r, _mm_add_ps(x, y));
}

// ApproxSqrt: x * rsqrt(x), and 0 where x is not above 0.
inline __m128 ApproxSqrt(__m128 x) {
  return _mm_and_ps(_mm_mul_ps(x, _mm_rsqrt_ps(x)), _mm_cmpgt_ps(x, _mm_setzero_ps()));
}

inline __m128 ApproxLength(__m128 x, __m128 y) { return ApproxSqrt(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y))); }

// The completion sector's fade at |angle| theta: 1 up to the completion c,
// then down to 0 over `width` = (2 pi - c) x softness; 1 for NaN.
inline __m128 CompletionFade(__m128 theta, float c, float width) {
  const __m128 fade = NotBelowZero(_mm_sub_ps(Set(1.0f), _mm_div_ps(_mm_sub_ps(theta, Set(c)), Set(width))));
  return Select(_mm_cmpgt_ps(theta, Set(c)), fade, Set(1.0f));
}

// SpectrumColor (element_state.cpp) for four coordinates, its constants
// taken once per draw.
class Spectrum {
 public:
  explicit Spectrum(const ElementState& s)
      : mode_(s.spectrumMode),
        invert_(s.invertGradient != 0),
        loops_(s.gradientLoops),
        offset_(s.gradientOffset),
        c1_{s.color1[0], s.color1[1], s.color1[2]},
        c2_{s.color2[0], s.color2[1], s.color2[2]} {}

  bool plain() const { return mode_ != 1 && mode_ != 2; }

  LV_ALWAYS_INLINE void Color(__m128 s, __m128 rgb[3]) const {
    if (mode_ == 2) {
      __m128 t = _mm_add_ps(_mm_mul_ps(Sin(_mm_mul_ps(Affine(s), Set(6.28318f))), Set(0.5f)), Set(0.5f));
      if (invert_) t = _mm_sub_ps(Set(1.0f), t);
      const __m128 rest = _mm_sub_ps(Set(1.0f), t);
      for (int i = 0; i < 3; ++i) rgb[i] = _mm_add_ps(_mm_mul_ps(Set(c1_[i]), rest), _mm_mul_ps(Set(c2_[i]), t));
    } else if (mode_ == 1) {
      __m128 u = Fract(Affine(s));
      if (invert_) u = _mm_sub_ps(Set(1.0f), u);
      rgb[0] = Lobe(Fract(_mm_sub_ps(u, Set(0.3f))));
      rgb[1] = Lobe(u);
      rgb[2] = Lobe(Fract(_mm_add_ps(u, Set(0.3f))));
    } else {
      for (int i = 0; i < 3; ++i) rgb[i] = Set(c1_[i]);
    }
  }

 private:
  LV_ALWAYS_INLINE __m128 Affine(__m128 s) const { return _mm_add_ps(_mm_mul_ps(s, Set(loops_)), Set(offset_)); }
  static LV_ALWAYS_INLINE __m128 Lobe(__m128 v) {
    const __m128 d = _mm_sub_ps(_mm_mul_ps(Set(2.5f), v), Set(1.0f));
    return NotBelowZero(_mm_sub_ps(Set(1.0f), _mm_mul_ps(d, d)));
  }

  int32_t mode_;
  bool invert_;
  float loops_, offset_;
  float c1_[3], c2_[3];
};

// Adds value x colour into four neighbouring pixels; lanes whose value is
// not above 0 (NaN included) add nothing, as in the scalar shaders. The
// fourth channel gets +0.
LV_ALWAYS_INLINE void AddFour(float* pixel, __m128 value, const __m128 rgb[3]) {
  const __m128 lit = _mm_cmpgt_ps(value, _mm_setzero_ps());
  if (_mm_movemask_ps(lit) == 0) return;
  value = _mm_and_ps(value, lit);
  __m128 r = _mm_and_ps(_mm_mul_ps(value, rgb[0]), lit);
  __m128 g = _mm_and_ps(_mm_mul_ps(value, rgb[1]), lit);
  __m128 b = _mm_and_ps(_mm_mul_ps(value, rgb[2]), lit);
  __m128 a = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(r, g, b, a);
  _mm_storeu_ps(pixel, _mm_add_ps(_mm_loadu_ps(pixel), r));
  _mm_storeu_ps(pixel + 4, _mm_add_ps(_mm_loadu_ps(pixel + 4), g));
  _mm_storeu_ps(pixel + 8, _mm_add_ps(_mm_loadu_ps(pixel + 8), b));
  _mm_storeu_ps(pixel + 12, _mm_add_ps(_mm_loadu_ps(pixel + 12), a));
}

// One colour for all four lanes.
LV_ALWAYS_INLINE void AddFour(float* pixel, __m128 value, const float color[3]) {
  const __m128 rgb[3] = {Set(color[0]), Set(color[1]), Set(color[2])};
  AddFour(pixel, value, rgb);
}

}  // namespace lanes

// Shades a run of pixels four at a time through `shadeFour(a, pixel)`,
// where a[k] holds attribute k of the four pixels from `pixel` on. The
// attributes are the run's start plus the pixel's index times the step,
// the first pixel's the start itself (start + 0 x step would turn -0 into
// +0 and an infinite start with a NaN step into NaN, where the per-pixel
// path keeps the start). A last group of fewer than four pixels is shaded
// in a copy, so that nothing beyond the run is read or written.
template <class ShadeFour>
LV_ALWAYS_INLINE void ShadeSpanFour(const RasterSpan& span, ShadeFour shadeFour) {
  __m128 start[4], step[4];
  for (int k = 0; k < 4; ++k) {
    start[k] = _mm_set1_ps(span.attributes[k]);
    step[k] = _mm_set1_ps(span.step[k]);
  }
  __m128 index = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
  const __m128 four = _mm_set1_ps(4.0f);
  float* pixel = span.pixel;
  int32_t count = span.count;
  for (;; count -= 4, pixel += 16, index = _mm_add_ps(index, four)) {
    __m128 a[4];
    for (int k = 0; k < 4; ++k) a[k] = _mm_add_ps(start[k], _mm_mul_ps(index, step[k]));
    if (pixel == span.pixel)
      for (int k = 0; k < 4; ++k) a[k] = _mm_move_ss(a[k], start[k]);
    if (count >= 4) {
      shadeFour(a, pixel);
      if (count == 4) break;
      continue;
    }
    if (count <= 0) break;
    alignas(16) float rest[16] = {};
    for (int32_t k = 0; k < count; ++k) _mm_store_ps(rest + 4 * k, _mm_loadu_ps(pixel + 4 * k));
    shadeFour(a, rest);
    for (int32_t k = 0; k < count; ++k) _mm_storeu_ps(pixel + 4 * k, _mm_load_ps(rest + 4 * k));
    break;
  }
}
