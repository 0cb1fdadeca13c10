/*
 * Bilinear and area sampling over packed pictures. SpanOf clamps a coordinate into the picture and
 * splits it into two neighbouring indices and a weight. BlendTexels interpolates byte pictures
 * across both axes in SSE lanes ordered alpha, red, green, blue, while the templated Blend does
 * the same with scalars for float pictures. SampleArea averages a clamped box of whole pixels.
 * Every public sampler returns zeros for an empty picture before indexing.
 */
#include "engine/render/pixel_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/fast_math.h"

namespace {

template <class Read>
TexelF Blend(const AxisSpan& sx, const AxisSpan& sy, Read read) {
  // Interpolates along x on the top and bottom rows, then between those two results along y.
  const TexelF a = read(sx.first, sy.first), b = read(sx.second, sy.first);
  const TexelF c = read(sx.first, sy.second), d = read(sx.second, sy.second);
  const auto mix = [&](float p, float q, float r, float s) {
    const float top = p + (q - p) * sx.weight, bottom = r + (s - r) * sx.weight;
    return top + (bottom - top) * sy.weight;
  };
  return {mix(a.red, b.red, c.red, d.red), mix(a.green, b.green, c.green, d.green), mix(a.blue, b.blue, c.blue, d.blue),
          mix(a.alpha, b.alpha, c.alpha, d.alpha)};
}

TexelF ReadArgb(const ArgbPicture& p, int32_t x, int32_t y) {
  const uint8_t* px = p.argb + (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
  // Byte 0 is alpha, so bytes 1 to 3 become red, green and blue, and alpha goes last.
  return {static_cast<float>(px[1]), static_cast<float>(px[2]), static_cast<float>(px[3]), static_cast<float>(px[0])};
}

}  // namespace

AxisSpan SpanOf(float at, int32_t size) {
  const float top = static_cast<float>(size - 1);
  // Clamping to [0, size - 1] first makes the truncation a floor and keeps both indices in range.
  // Example: 2.75 with size 4 gives 2, 3 and weight 0.75, while 3.5 clamps to 3 and gives 3, 3, 0.
  const float p = lvmath::ClampNan(at, 0.0f, top);
  const int32_t first = static_cast<int32_t>(p);
  return {first, std::min(first + 1, size - 1), p - static_cast<float>(first)};
}

// The four bytes of a pixel as floats in lanes alpha, red, green, blue.
inline __m128 LoadArgb(const ArgbPicture& p, int32_t x, int32_t y) {
  int32_t word;
  // memcpy reads the four bytes without needing any alignment.
  std::memcpy(&word, p.argb + (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4,
              sizeof word);
  const __m128i zero = _mm_setzero_si128();
  // Zero-extends the bytes to 16 and then 32 bits before converting, so on little-endian x86 lane
  // 0 holds byte 0, the alpha.
  return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero));
}

TexelF BlendTexels(const ArgbPicture& p, const AxisSpan& x, const AxisSpan& y) {
  const __m128 wx = _mm_set1_ps(x.weight), wy = _mm_set1_ps(y.weight);
  const __m128 a = LoadArgb(p, x.first, y.first), b = LoadArgb(p, x.second, y.first);
  const __m128 c = LoadArgb(p, x.first, y.second), d = LoadArgb(p, x.second, y.second);
  const __m128 top = _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), wx));
  const __m128 bottom = _mm_add_ps(c, _mm_mul_ps(_mm_sub_ps(d, c), wx));
  alignas(16) float argb[4];
  _mm_store_ps(argb, _mm_add_ps(top, _mm_mul_ps(_mm_sub_ps(bottom, top), wy)));
  // Lanes go back from alpha-first order into TexelF's red, green, blue, alpha.
  return {argb[1], argb[2], argb[3], argb[0]};
}

TexelF SampleBilinear(const ArgbPicture& p, float x, float y) {
  if (p.width <= 0 || p.height <= 0) return {0, 0, 0, 0};
  return BlendTexels(p, SpanOf(x, p.width), SpanOf(y, p.height));
}

TexelF SampleBilinear(const FloatPicture& p, float x, float y) {
  if (p.width <= 0 || p.height <= 0) return {0, 0, 0, 0};
  return Blend(SpanOf(x, p.width), SpanOf(y, p.height), [&](int32_t i, int32_t j) {
    const float* px = p.rgba + (static_cast<size_t>(j) * static_cast<size_t>(p.width) + static_cast<size_t>(i)) * 4;
    return TexelF{px[0], px[1], px[2], px[3]};
  });
}

TexelF SampleArea(const ArgbPicture& p, float x, float y, float radiusX, float radiusY) {
  if (p.width <= 0 || p.height <= 0) return {0, 0, 0, 0};
  const float rx = lvmath::ClampNan(radiusX, 0.0f, kMaxAreaRadius);
  const float ry = lvmath::ClampNan(radiusY, 0.0f, kMaxAreaRadius);
  const float cx = lvmath::ClampNan(x, 0.0f, static_cast<float>(p.width - 1));
  const float cy = lvmath::ClampNan(y, 0.0f, static_cast<float>(p.height - 1));
  // ceil and floor keep only the pixel centres within the radius. Example: cx 5.3 and rx 1 give x0
  // = ceil(4.3) = 5 and x1 = floor(6.3) = 6.
  const int32_t x0 = std::max(static_cast<int32_t>(std::ceil(cx - rx)), 0);
  const int32_t x1 = std::min(static_cast<int32_t>(std::floor(cx + rx)), p.width - 1);
  const int32_t y0 = std::max(static_cast<int32_t>(std::ceil(cy - ry)), 0);
  const int32_t y1 = std::min(static_cast<int32_t>(std::floor(cy + ry)), p.height - 1);
  // An empty box, e.g. rx 0 at cx 5.3 giving x0 6 > x1 5, falls back to the nearest pixel,
  // rounding halves to even.
  if (x0 > x1 || y0 > y1) return ReadArgb(p, lvmath::RoundEven(cx), lvmath::RoundEven(cy));
  TexelF sum{0, 0, 0, 0};
  for (int32_t j = y0; j <= y1; ++j)
    for (int32_t i = x0; i <= x1; ++i) {
      const TexelF t = ReadArgb(p, i, j);
      sum.red += t.red, sum.green += t.green, sum.blue += t.blue, sum.alpha += t.alpha;
    }
  // The radius clamp bounds the box at 65 x 65 pixels.
  const float n = 1.0f / static_cast<float>((x1 - x0 + 1) * (y1 - y0 + 1));
  return {sum.red * n, sum.green * n, sum.blue * n, sum.alpha * n};
}
