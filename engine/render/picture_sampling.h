// Sampling an 8-bit picture (alpha, red, green, blue bytes per pixel) at a
// position in 16.16 fixed-point pixels, in place of the host's sampling
// callbacks: pixel (i, j) covers [i, i + 1) x [j, j + 1), so its centre lies
// at i + 0.5 (as a GPU texture is sampled). Outside the picture the edge
// pixels continue.
#pragma once
#include <cstddef>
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

// The levels 1 and up of a picture's mip chain, made as the GPU makes its
// texture's levels (texture_reading.h, HalvePixels): each level halves the
// one before by 2 x 2 means, an odd last row or column dropped, down to
// MipmapLevelCount levels. Level 0 is the picture itself, given at each
// sample (its pixels may move between frames). The chain's bytes belong to
// its owner (a handle of the renderer's memory), so nothing here allocates.
struct PictureMips {
  static constexpr int32_t kMaxLevels = 31;  // sides below 2^31
  struct Level {
    size_t offset;  // into bytes
    int32_t width, height;
  };
  Level levels[kMaxLevels] = {};  // level k + 1 at index k
  int32_t count = 0;
  // ceil(2^64 / the picture's width and height), planned with the chain so
  // that a sample moves its position onto a level without a division; 0
  // where a side is too wide for that to be exact.
  uint64_t reciprocalX = 0, reciprocalY = 0;
  const uint8_t* bytes = nullptr;  // null while the owner's bytes are not at hand
};

// Lays out the chain of a width x height picture in `mips` (no levels when
// a side is below 2) and returns the bytes its levels take.
size_t PlanPictureMips(int32_t width, int32_t height, PictureMips* mips);

// Fills `bytes` (as many as PlanPictureMips returned for the picture's
// size) with the levels of `picture` as `mips` lays them out.
void BuildPictureMips(const PictureView& picture, const PictureMips& mips, uint8_t* bytes);

// The level of detail at which a GPU reads a picture of width x height
// pixels drawn as a parallelogram whose picture axes, its whole width and
// its whole height, span the screen vectors `uAxis` and `vAxis` (in screen
// pixels): log2 of the larger of the picture pixels that one screen pixel
// covers along the screen's x and along its y (the GL formula for the
// scale factor rho). 0 where the picture is drawn at its size, 1 where
// shrunk to half, below 0 where magnified; +inf for a flat parallelogram.
struct ScreenAxis {
  float x, y;
};
float PictureLevelOfDetail(int32_t width, int32_t height, ScreenAxis uAxis, ScreenAxis vAxis);

// The picture read at level of detail `lod` as the GPU filters a
// mipmapped texture (GL_LINEAR_MIPMAP_LINEAR): bilinear in levels
// floor(lod) and floor(lod) + 1, blended by the fraction; beyond the last
// level, the last; at or below 0 (magnified), NaN, or without the chain's
// bytes, bilinear in the picture.
SampledPixel SampleMipmapped(const PictureView& picture, const PictureMips& mips, int32_t x, int32_t y, float lod);
