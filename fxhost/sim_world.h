// Image buffers as the host hands them to the effect: 8-bit (0..255),
// 16-bit (0..32768) or 32-bit float channels in the order alpha, red, green,
// blue, rows `rowbytes` apart (with padding when asked), an origin within
// the layer; and the host's samplers over them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fxhost/sim_comp.h"
#include "sdk/host_api.h"

namespace fxhost {

class SimWorld {
 public:
  // Every byte starts as `fill`, so pixels nobody wrote stand out.
  SimWorld(A_long width, A_long height, int16_t depth, A_long row_padding, A_long origin_x, A_long origin_y,
           uint8_t fill = 0);
  SimWorld(const SimWorld&) = delete;
  SimWorld& operator=(const SimWorld&) = delete;

  // `rect` of `image` (layer pixels; clipped to the image) at `depth`.
  static std::unique_ptr<SimWorld> FromImage(const SimImage& image, const PF_LRect& rect, int16_t depth,
                                             A_long row_padding);

  PF_EffectWorld* world() { return &world_; }
  const PF_EffectWorld* world() const { return &world_; }
  int16_t depth() const { return depth_; }
  A_long width() const { return world_.width; }
  A_long height() const { return world_.height; }

  // Channels normalised to 1 = full (8 bits / 255, 16 bits / 32768).
  PF_PixelFloat Get(A_long x, A_long y) const;
  // From normalised channels, rounded and held in the depth's range.
  void Set(A_long x, A_long y, const PF_PixelFloat& value);

  // The pixels as straight PNG (alpha, colour clamped to 0..1): 8 bits per
  // channel for an 8-bit world, 16 bits for deeper ones.
  bool WritePng(const std::string& path) const;

 private:
  std::vector<uint8_t> storage_;
  PF_EffectWorld world_{};
  int16_t depth_;
};

// One pixel of any world in its own units (8-bit 0..255, 16-bit 0..32768,
// float as stored); outside the world, transparent black.
PF_PixelFloat RawPixel(const PF_EffectWorld& world, int16_t depth, A_long x, A_long y);
// The host's samplers, in the world's own units; positions in pixels,
// pixel centres on whole numbers.
PF_PixelFloat SampleNearest(const PF_EffectWorld& world, int16_t depth, double x, double y);
PF_PixelFloat SampleBilinear(const PF_EffectWorld& world, int16_t depth, double x, double y);
// The mean over the box (x - rx .. x + rx, y - ry .. y + ry), each pixel
// weighted by how much of it the box covers; a radius of 0 samples nearest.
PF_PixelFloat SampleArea(const PF_EffectWorld& world, int16_t depth, double x, double y, double rx, double ry);

}  // namespace fxhost
