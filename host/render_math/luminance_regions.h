// The "Luminance" source: a coarse map of how far each grid cell of the
// luminance layer rises above the threshold, and the bright regions found in
// it, each of which becomes one flare.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "sdk/host_api.h"
#include "host/render_math/frame_values.h"

// The map's grid: one cell every `step` pixels ("Sampling" Full, Half,
// Quarter: 1, 2, 4).
struct LuminanceGrid {
  int32_t step;
  int32_t cols, rows;
};

// A "Sampling" choice outside 1..3 is taken as the nearest one; a layer
// without pixels gives an empty grid, which places nothing.
LuminanceGrid PlanLuminanceGrid(int32_t sampling, int32_t layer_width, int32_t layer_height);

// Bytes the map needs: one per cell.
size_t LuminanceCellCount(const LuminanceGrid& grid);

// A sampled pixel with its channels normalised to 0..1 (8 bits / 255,
// 16 bits / 32768, float as it is).
struct RgbaF {
  float red, green, blue, alpha;
};

// Area-samples the luminance layer around pixel (x, y) with a square radius
// in pixels. Returns 0, or a host error that stops the map.
using LuminanceSampler = std::function<int32_t(int32_t x, int32_t y, float radius, RgbaF* out)>;

// What FillLuminanceMap returns when `capacity` cannot hold the grid (the
// caller's allocation fell short): the host's out-of-memory code, so it can
// be passed on as it is.
constexpr int32_t kLuminanceMapTooSmall = 4;

// Fills `cells` (row-major, LuminanceCellCount bytes) with each cell's
// brightness above the threshold, 0..255. `threshold` is "Threshold" as a
// fraction (0..1); values outside, or not a number, are brought into range,
// so every pixel and parameter value gives a defined cell. Returns 0, the
// sampler's error, or kLuminanceMapTooSmall with nothing written.
int32_t FillLuminanceMap(const LuminanceGrid& grid, float threshold, uint8_t* cells, size_t capacity,
                         const LuminanceSampler& sample);

// One accepted bright region.
struct LuminanceRegion {
  Point2F position;  // its centre, normalised to the grid
  float sum;         // S: its cell values / 255
  int32_t count;     // n: its non-zero cells (at least 1)
};

// The region search, in row-major order: from each bright cell a rectangle
// grows by trying a column to the right, a row below, then a shift one
// column to the left, in turn, each kept when at least 2 % of the newly
// covered cells are bright; three failures in a row end the growth.
// Rectangles no larger than 2 x 2 cells are noise and are skipped; the cells
// of an accepted one are cleared so no later region takes them again.
// `cells` is the filled map; nothing is found when `capacity` cannot hold
// the grid.
std::vector<LuminanceRegion> FindLuminanceRegions(const LuminanceGrid& grid, uint8_t* cells, size_t capacity);

// The flare's scale: with "Track Scale" it grows with the region's share of
// the grid.
float LuminanceRegionScale(const LuminanceRegion& region, const LuminanceGrid& grid, float scale, bool track_scale);

// The flare's brightness from Brightness plus flicker: with "Track
// Brightness" scaled by the region's mean cell value (2S / n).
float LuminanceRegionBrightness(const LuminanceRegion& region, float brightness, bool track_brightness);

// The flare colour with "Track Color", from the luminance layer sampled at
// the region's position, by bit depth: an 8-bit sample replaces the colour
// whole; deeper ones replace red, green and blue, keeping the alpha.
PF_Pixel TrackedColor(PF_Pixel color, const PF_Pixel8& sampled);
PF_Pixel TrackedColor(PF_Pixel color, const PF_Pixel16& sampled);
PF_Pixel TrackedColor(PF_Pixel color, const PF_PixelFloat& sampled);
