#include "engine/render/picture_sampling.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture_reading.h"

namespace {

constexpr float kFixed = 1.0f / 65536.0f;

const uint8_t* PixelAt(const PictureView& p, int32_t i, int32_t j) {
  i = std::clamp(i, 0, p.width - 1);
  j = std::clamp(j, 0, p.height - 1);
  return p.pixels + static_cast<size_t>(j) * static_cast<size_t>(p.rowBytes) + static_cast<size_t>(i) * 4;
}

// ceil(2^64 / side) for OntoLevel, 0 for a side too wide for it to stay
// exact (and for the side 1, whose reciprocal does not fit; a picture
// with levels has both sides of 2 or more).
uint64_t SideReciprocal(int32_t side) {
  constexpr int32_t kWidestExact = 1 << 15;
  if (side < 2 || side >= kWidestExact) return 0;
  return ~uint64_t{0} / static_cast<uint64_t>(side) + 1;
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

size_t PlanPictureMips(int32_t width, int32_t height, PictureMips* mips) {
  *mips = PictureMips{};
  const int32_t count = std::min(MipmapLevelCount(width, height), PictureMips::kMaxLevels);
  size_t total = 0;
  for (int32_t k = 0, w = width, h = height; k < count; ++k) {
    w /= 2;
    h /= 2;
    mips->levels[k] = {total, w, h};
    total += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  }
  mips->count = count;
  if (count > 0) {
    mips->reciprocalX = SideReciprocal(width);
    mips->reciprocalY = SideReciprocal(height);
  }
  return total;
}

void BuildPictureMips(const PictureView& p, const PictureMips& mips, uint8_t* bytes) {
  if (p.pixels == nullptr || mips.count == 0) return;
  // Level 1 reads the picture's rows where they lie; each later level reads
  // the packed level before it.
  const uint8_t* from = p.pixels;
  size_t rowBytes = static_cast<size_t>(p.rowBytes);
  int32_t w = p.width, h = p.height;
  for (int32_t k = 0; k < mips.count; ++k) {
    const PictureMips::Level& level = mips.levels[k];
    HalvePixels(from, rowBytes, w, h, bytes + level.offset);
    from = bytes + level.offset;
    w = level.width;
    h = level.height;
    rowBytes = static_cast<size_t>(w) * 4;
  }
}

namespace {

// A 16.16 position on the picture moved onto a level `side` / picture side
// times its size, truncated toward zero as the integer x * side / picture
// side is, with one multiplication by the picture side's planned
// reciprocal where the pixel loop would divide (64-bit divisions are slow
// on many processors, and a trilinear read makes four of them a pixel).
// The reciprocal ceil(2^64 / d) exceeds 2^64 / d by e / 2^64 with e < d,
// so the product overshoots n / d by less than n e / (d 2^64); below
// 1 / d, the least distance from a fraction of d to the next whole
// number, while n e < 2^64. Positions are int32 and level sides below
// 2^15 on pictures below 2^15, so n < 2^46 and e < 2^15 keep it exact;
// wider pictures plan no reciprocal and divide.
int32_t OntoLevel(int32_t x, int32_t side, int32_t pictureSide, uint64_t reciprocal) {
  const uint64_t n = static_cast<uint64_t>(x < 0 ? -static_cast<int64_t>(x) : x) * static_cast<uint64_t>(side);
  const uint64_t q = reciprocal ? static_cast<uint64_t>((static_cast<unsigned __int128>(n) * reciprocal) >> 64)
                                : n / static_cast<uint64_t>(pictureSide);
  return x < 0 ? -static_cast<int32_t>(q) : static_cast<int32_t>(q);
}

// Bilinear in level k (0 the picture) at a position in level-0 pixels.
SampledPixel SampleLevel(const PictureView& p, const PictureMips& mips, size_t k, int32_t x, int32_t y) {
  if (k == 0) return SampleSubpixel(p, x, y);
  const PictureMips::Level& level = mips.levels[k - 1];
  const PictureView view{mips.bytes + level.offset, level.width * 4, level.width, level.height};
  return SampleSubpixel(view, OntoLevel(x, level.width, p.width, mips.reciprocalX),
                        OntoLevel(y, level.height, p.height, mips.reciprocalY));
}

}  // namespace

float PictureLevelOfDetail(int32_t width, int32_t height, ScreenAxis u, ScreenAxis v) {
  // The screen point of picture position (s, t) in 0..1 is s u + t v (plus
  // a corner); inverting that map gives how far s and t move per screen
  // pixel along x and along y, and the picture's size turns those into its
  // pixels.
  const double w = width, h = height;
  const double area = std::fabs(static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x);
  if (!(area > 0.0)) return std::isnan(area) ? area : INFINITY;
  const double alongX = std::hypot(w * v.y, h * u.y) / area;
  const double alongY = std::hypot(w * v.x, h * u.x) / area;
  return static_cast<float>(std::log2(std::max(alongX, alongY)));
}

SampledPixel SampleMipmapped(const PictureView& p, const PictureMips& mips, int32_t x, int32_t y, float lod) {
  if (p.pixels == nullptr || p.width <= 0 || p.height <= 0) return {0, 0, 0, 0};
  if (!(lod > 0.0f) || mips.count == 0 || mips.bytes == nullptr) return SampleSubpixel(p, x, y);
  const size_t count = static_cast<size_t>(mips.count);
  lod = std::min(lod, static_cast<float>(count));
  const size_t k = static_cast<size_t>(lod);
  const float t = lod - static_cast<float>(k);
  const SampledPixel a = SampleLevel(p, mips, k, x, y);
  if (k >= count || !(t > 0.0f)) return a;
  const SampledPixel b = SampleLevel(p, mips, k + 1, x, y);
  return {a.a + (b.a - a.a) * t, a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
