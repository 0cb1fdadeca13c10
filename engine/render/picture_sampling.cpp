#include "engine/render/picture_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/texture_reading.h"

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

void BuildPictureMips(const PictureView& p, PictureMips* mips) {
  mips->levels.clear();
  mips->bytes.clear();
  const int32_t count = p.pixels != nullptr ? MipmapLevelCount(p.width, p.height) : 0;
  if (count == 0) return;
  size_t total = 0;
  for (int32_t k = 1, w = p.width, h = p.height; k <= count; ++k) {
    w /= 2;
    h /= 2;
    mips->levels.push_back({total, w, h});
    total += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  }
  mips->bytes.resize(total);
  // Level 0 with a gap after its rows goes through one packed copy first.
  std::vector<uint8_t> packed;
  const uint8_t* from = p.pixels;
  if (p.rowBytes != p.width * 4) {
    packed.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    for (int32_t j = 0; j < p.height; ++j)
      std::memcpy(&packed[static_cast<size_t>(j) * p.width * 4], p.pixels + static_cast<size_t>(j) * p.rowBytes,
                  static_cast<size_t>(p.width) * 4);
    from = packed.data();
  }
  int32_t w = p.width, h = p.height;
  for (const PictureMips::Level& level : mips->levels) {
    HalvePixels(from, w, h, mips->bytes.data() + level.offset);
    from = mips->bytes.data() + level.offset;
    w = level.width;
    h = level.height;
  }
}

namespace {

// Bilinear in level k (0 the picture) at a position in level-0 pixels.
SampledPixel SampleLevel(const PictureView& p, const PictureMips& mips, size_t k, int32_t x, int32_t y) {
  if (k == 0) return SampleSubpixel(p, x, y);
  const PictureMips::Level& level = mips.levels[k - 1];
  const PictureView view{mips.bytes.data() + level.offset, level.width * 4, level.width, level.height};
  const int64_t lx = static_cast<int64_t>(x) * level.width / p.width;
  const int64_t ly = static_cast<int64_t>(y) * level.height / p.height;
  return SampleSubpixel(view, static_cast<int32_t>(lx), static_cast<int32_t>(ly));
}

}  // namespace

SampledPixel SampleMipmapped(const PictureView& p, const PictureMips& mips, int32_t x, int32_t y, int32_t radiusX,
                             int32_t radiusY) {
  if (p.pixels == nullptr || p.width <= 0 || p.height <= 0) return {0, 0, 0, 0};
  const float box = 2.0f * static_cast<float>(std::max(std::max(radiusX, radiusY), 0)) * kFixed;
  if (!(box > 1.0f) || mips.levels.empty()) return SampleSubpixel(p, x, y);
  const float lod = std::min(std::log2(box), static_cast<float>(mips.levels.size()));
  const size_t k = static_cast<size_t>(lod);
  const float t = lod - static_cast<float>(k);
  const SampledPixel a = SampleLevel(p, mips, k, x, y);
  if (k >= mips.levels.size() || !(t > 0.0f)) return a;
  const SampledPixel b = SampleLevel(p, mips, k + 1, x, y);
  return {a.a + (b.a - a.a) * t, a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
