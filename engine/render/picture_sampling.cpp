#include "engine/render/picture_sampling.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFixed = 1.0f / 65536.0f;

const uint8_t* PixelAt(const PictureView& p, int32_t i, int32_t j) {
  i = std::clamp(i, 0, p.width - 1);
  j = std::clamp(j, 0, p.height - 1);
  return p.pixels + static_cast<size_t>(j) * static_cast<size_t>(p.rowBytes) + static_cast<size_t>(i) * 4;
}

}  // namespace

SampledPixel SampleSubpixel(const PictureView& p, int32_t x, int32_t y) {
  if (p.pixels == nullptr || p.width <= 0 || p.height <= 0) return {0, 0, 0, 0};
  const float fx = static_cast<float>(x) * kFixed - 0.5f, fy = static_cast<float>(y) * kFixed - 0.5f;
  const float x0 = std::floor(fx), y0 = std::floor(fy);
  const float tx = fx - x0, ty = fy - y0;
  const int32_t i = static_cast<int32_t>(x0), j = static_cast<int32_t>(y0);
  const uint8_t* q[4] = {PixelAt(p, i, j), PixelAt(p, i + 1, j), PixelAt(p, i, j + 1), PixelAt(p, i + 1, j + 1)};
  const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
  float c[4] = {0, 0, 0, 0};
  for (int n = 0; n < 4; ++n)
    for (int k = 0; k < 4; ++k) c[k] += w[n] * q[n][k];
  return {c[0], c[1], c[2], c[3]};
}

SampledPixel SampleArea(const PictureView& p, int32_t x, int32_t y, int32_t radiusX, int32_t radiusY) {
  if (p.pixels == nullptr || p.width <= 0 || p.height <= 0) return {0, 0, 0, 0};
  const float cx = static_cast<float>(x) * kFixed, cy = static_cast<float>(y) * kFixed;
  const float rx = static_cast<float>(std::max(radiusX, 0)) * kFixed, ry = static_cast<float>(std::max(radiusY, 0)) * kFixed;
  // Pixels whose centres (i + 0.5) lie inside the box.
  const float i0f = std::ceil(cx - rx - 0.5f), i1f = std::floor(cx + rx - 0.5f);
  const float j0f = std::ceil(cy - ry - 0.5f), j1f = std::floor(cy + ry - 0.5f);
  if (!(i0f <= i1f) || !(j0f <= j1f)) return SampleSubpixel(p, x, y);
  const int32_t i0 = static_cast<int32_t>(std::max(i0f, -1.0f)), i1 = static_cast<int32_t>(std::min(i1f, float(p.width)));
  const int32_t j0 = static_cast<int32_t>(std::max(j0f, -1.0f)), j1 = static_cast<int32_t>(std::min(j1f, float(p.height)));
  if (i0 > i1 || j0 > j1) return SampleSubpixel(p, x, y);
  const int32_t stepI = std::max(1, (i1 - i0 + 8) / 8), stepJ = std::max(1, (j1 - j0 + 8) / 8);
  float c[4] = {0, 0, 0, 0};
  int32_t n = 0;
  for (int32_t j = j0; j <= j1; j += stepJ)
    for (int32_t i = i0; i <= i1; i += stepI, ++n) {
      const uint8_t* q = PixelAt(p, i, j);
      for (int k = 0; k < 4; ++k) c[k] += q[k];
    }
  const float inv = 1.0f / static_cast<float>(n);
  return {c[0] * inv, c[1] * inv, c[2] * inv, c[3] * inv};
}
