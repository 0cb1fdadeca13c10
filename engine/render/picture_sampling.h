// Sampling an 8-bit picture (alpha, red, green, blue bytes per pixel) at a
// position in 16.16 fixed-point pixels, in place of the host's sampling
// callbacks: pixel (i, j) covers [i, i + 1) x [j, j + 1), so its centre lies
// at i + 0.5 (as a GPU texture is sampled). Outside the picture the edge
// pixels continue.
#pragma once
#include <cstdint>

struct PictureView {
  const uint8_t* pixels;  // rows of rowBytes, width x 4 bytes used
  int32_t rowBytes, width, height;
};

// Alpha, red, green, blue in 0..255 (not rounded).
struct SampledPixel {
  float a, r, g, b;
};

// Bilinear sample between the four nearest pixel centres.
SampledPixel SampleSubpixel(const PictureView& picture, int32_t x, int32_t y);

// Mean over the box of +-radiusX, +-radiusY (16.16) around the position, for
// a picture drawn smaller than its size; at most 8 x 8 pixels are read per
// sample (evenly spread over larger boxes). A box holding no pixel centre
// samples bilinearly.
SampledPixel SampleArea(const PictureView& picture, int32_t x, int32_t y, int32_t radiusX, int32_t radiusY);
