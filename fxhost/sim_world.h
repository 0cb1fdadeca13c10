// Image buffers as the host hands them to the effect: 8-bit (0..255),
// 16-bit (0..32768) or 32-bit float channels in the order alpha, red, green,
// blue, rows `rowbytes` apart (with padding when asked), an origin within
// the layer; and the host's samplers over them.
//
// Every world is fenced: guard bytes before its first row, after its last
// and in the padding of every row, so a write outside the pixels shows
// (CheckGuards). An input world can be made read-only, a page-protected copy
// with an inaccessible page right after its last row: a write into it, or a
// read past its end, faults, and the host records the fault against the
// world (Faults) and lets the program go on.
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

  ~SimWorld();

  // `rect` of `image` at `depth`. The rectangle is in pixels of the
  // resolution `downsample_x` x `downsample_y` (1/2: every other pixel),
  // clipped to the image at that resolution.
  static std::unique_ptr<SimWorld> FromImage(const SimImage& image, const PF_LRect& rect, int16_t depth,
                                             A_long row_padding, PF_RationalScale downsample_x = {1, 1},
                                             PF_RationalScale downsample_y = {1, 1});

  // From now on the pixels cannot be written (see above). Returns false when
  // the protected copy cannot be made (the world stays as it was).
  bool MakeReadOnly();
  // What was done to the world that must not be: writes outside the pixels
  // (guard bytes changed) ...
  std::string CheckGuards() const;
  // ... and faults on a read-only world (writes into it, reads past its end).
  std::vector<std::string> Faults() const;

  PF_EffectWorld* world() { return &world_; }
  const PF_EffectWorld* world() const { return &world_; }
  int16_t depth() const { return depth_; }
  A_long width() const { return world_.width; }
  A_long height() const { return world_.height; }

  // Channels normalised to 1 = full (8 bits / 255, 16 bits / 32768).
  PF_PixelFloat Get(A_long x, A_long y) const;
  // From normalised channels, rounded and held in the depth's range.
  void Set(A_long x, A_long y, const PF_PixelFloat& value);

  // The read-only copy, known to the fault handler (sim_world.cpp).
  struct Protection;

  // The pixels as straight PNG (alpha, colour clamped to 0..1): 8 bits per
  // channel for an 8-bit world, 16 bits for deeper ones.
  bool WritePng(const std::string& path) const;

 private:
  uint8_t* pixels() const { return static_cast<uint8_t*>(world_.data); }

  std::vector<uint8_t> storage_;
  PF_EffectWorld world_{};
  int16_t depth_;
  std::unique_ptr<Protection> protection_;
};

// A length (or a coordinate, also in fixed point) in layer pixels at the
// resolution `s` (1/2: half), as the host scales it.
int64_t AtResolution(int64_t n, const PF_RationalScale& s);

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
