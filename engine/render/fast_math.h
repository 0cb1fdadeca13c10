// Small numeric helpers of the CPU drawing path.
//
// Every float-to-integer conversion of the renderer goes through one of
// these, so that a NaN or an infinity coming from a parameter can never reach
// an undefined conversion.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

// The plug-in is built for 64-bit Windows, whose processors all have SSE2;
// the CPU path is written for it.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#else
#error "the CPU render path needs SSE2"
#endif

#if defined(__GNUC__)
#define LV_ALWAYS_INLINE inline __attribute__((always_inline))
// After a lambda's parameter list: the per-pixel bodies handed to the span
// loops are inlined into them, not called for every group of pixels.
#define LV_INLINE_LAMBDA __attribute__((always_inline))
#else
#define LV_ALWAYS_INLINE inline
#define LV_INLINE_LAMBDA
#endif

namespace lvmath {

// The processor's approximate reciprocal square root (about 12 bits). The
// GPU programs get the same approximation, so the CPU twins use it too.
inline float ApproxRsqrt(float x) { return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x))); }

// Square root as x * rsqrt(x); 0 for x = 0 (and for negative or NaN x).
inline float ApproxSqrt(float x) { return x > 0.0f ? x * ApproxRsqrt(x) : 0.0f; }

inline float ApproxLength(float x, float y) { return ApproxSqrt(x * x + y * y); }

// Truncation toward zero with the processor's out-of-range answer: values
// outside the int32 range and NaN give INT32_MIN.
inline int32_t TruncToInt32(float v) {
  if (v > -2147483648.0f && v < 2147483648.0f) return static_cast<int32_t>(v);
  return INT32_MIN;
}

// Truncation of v limited to [lo, hi]; NaN gives lo.
inline int32_t TruncClamped(float v, int32_t lo, int32_t hi) {
  if (!(v > static_cast<float>(lo))) return lo;
  if (!(v < static_cast<float>(hi))) return hi;
  return static_cast<int32_t>(v);
}

// Clamp to [lo, hi]; NaN gives lo.
inline float ClampNan(float v, float lo, float hi) {
  if (!(v > lo)) return lo;
  return v < hi ? v : hi;
}

// Round to nearest, ties to even (the processor's default rounding).
inline int32_t RoundEven(float v) { return _mm_cvtss_si32(_mm_set_ss(v)); }

// Branch-free minimum and maximum as the processor computes them: where an
// operand is NaN the second one is returned, so MaxF(v, 0) maps NaN to 0.
inline float MaxF(float a, float b) { return _mm_cvtss_f32(_mm_max_ss(_mm_set_ss(a), _mm_set_ss(b))); }
inline float MinF(float a, float b) { return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(a), _mm_set_ss(b))); }

// NaN to 0, every other value unchanged (four lanes).
inline __m128 NanToZero(__m128 v) { return _mm_and_ps(v, _mm_cmpord_ps(v, v)); }

inline uint32_t FloatBits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

inline float BitsFloat(uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

constexpr float kPi = 3.14159265358979f;

}  // namespace lvmath
