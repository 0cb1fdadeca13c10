// Reading pictures between their pixels, for the after-passes: bilinear
// sampling of 8-bit alpha, red, green, blue pictures and of float frames,
// and area sampling where a picture is drawn smaller than its pixels.
// Positions are in pixels with pixel centres at whole numbers; a position
// outside the picture reads its nearest edge, so every position gives a
// pixel.
#pragma once
#include <cstdint>

// Red, green, blue, alpha in the picture's own units (0..255 for bytes).
struct TexelF {
  float red, green, blue, alpha;
};

struct ArgbPicture {
  const uint8_t* argb;  // rows of width pixels, no gap
  int32_t width, height;
};

struct FloatPicture {
  const float* rgba;  // red, green, blue, fourth channel per pixel
  int32_t width, height;
};

TexelF SampleBilinear(const ArgbPicture& picture, float x, float y);

// One axis of a bilinear sample: the two neighbouring pixels of a position
// and the weight of the second (NaN and far-away positions land on an
// edge). A caller sampling many points on one row or column computes each
// axis once.
struct AxisSpan {
  int32_t first, second;
  float weight;
};
AxisSpan SpanOf(float at, int32_t size);  // size >= 1
TexelF BlendTexels(const ArgbPicture& picture, const AxisSpan& x, const AxisSpan& y);
TexelF SampleBilinear(const FloatPicture& picture, float x, float y);

// The mean of the pixels whose centres lie within radiusX and radiusY of
// (x, y) (at least the nearest one). Radii above kMaxAreaRadius are taken
// as that radius, which bounds the work per sample.
constexpr float kMaxAreaRadius = 32.0f;
TexelF SampleArea(const ArgbPicture& picture, float x, float y, float radiusX, float radiusY);
