/*
 * Builds the "Luminance" source's byte map and extracts bright rectangles from it.
 * PlanLuminanceGrid sizes the grid and LuminanceCellCount gives the bytes it needs.
 * FillLuminanceMap writes each cell's brightness above the threshold through the caller's sampler.
 * FindLuminanceRegions then scans that same buffer with CellMap, growing a rectangle from each
 * bright cell and clearing the cells of the rectangles it accepts, so it changes the map it reads.
 * Each region's scale, brightness and tracked colour are derived from its cell count, its sum and
 * a sampled pixel.
 */
#include "host/render_math/luminance_regions.h"

#include "common/pixel_format.h"
#include "host/render_math/numeric.h"

using render_math_detail::TruncByte;

namespace {

struct CellRect {
  int32_t x, y, width, height;
};

// The map seen as a grid of cells.
class CellMap {
 public:
  // Does not own `cells`; the caller keeps the buffer alive and sized to the grid.
  CellMap(const LuminanceGrid& grid, uint8_t* cells) : grid_(grid), cells_(cells) {}

  uint8_t& At(int32_t col, int32_t row) const {
    // Row-major index computed in size_t, so large grids do not overflow int32_t.
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(grid_.cols) + static_cast<size_t>(col)];
  }
  // "At least 2 %" of `total` cells, exactly.
  static bool Enough(int32_t bright, int32_t total) { return static_cast<int64_t>(bright) * 50 >= total; }
  // Counts one column segment that is `height` cells tall starting at `row`, and applies the 2 %
  // rule to it.
  bool ColumnBright(int32_t col, int32_t row, int32_t height) const {
    int32_t bright = 0;
    for (int32_t r = row; r < row + height; ++r) bright += At(col, r) != 0;
    return Enough(bright, height);
  }
  bool RowBright(int32_t row, int32_t col, int32_t width) const {
    int32_t bright = 0;
    for (int32_t c = col; c < col + width; ++c) bright += At(c, row) != 0;
    return Enough(bright, width);
  }

  // Every successful move raises the width or height or lowers x, and each is bounded by the grid,
  // so the loop ends.
  CellRect Grow(int32_t col, int32_t row) const {
    CellRect rect{col, row, 1, 1};
    int tries = 3;
    for (int move = 0; tries > 0; move = (move + 1) % 3) {
      bool grew = false;
      if (move == 0) {
        grew = rect.x + rect.width < grid_.cols && ColumnBright(rect.x + rect.width, rect.y, rect.height);
        if (grew) ++rect.width;
      } else if (move == 1) {
        grew = rect.y + rect.height < grid_.rows && RowBright(rect.y + rect.height, rect.x, rect.width);
        if (grew) ++rect.height;
      } else {
        // Decrements x with the width unchanged, so the rectangle moves one column to the left.
        grew = rect.x > 0 && ColumnBright(rect.x - 1, rect.y, rect.height);
        if (grew) --rect.x;
      }
      // A success resets the budget, so growth stops only after three consecutive failures, that
      // is, one whole cycle without a gain.
      tries = grew ? 3 : tries - 1;
    }
    return rect;
  }

  // Sums the rectangle into a region and clears its cells.
  LuminanceRegion Take(const CellRect& rect) const {
    int64_t sum = 0;
    int32_t count = 0;
    for (int32_t r = rect.y; r < rect.y + rect.height; ++r)
      for (int32_t c = rect.x; c < rect.x + rect.width; ++c) {
        sum += At(c, r);
        // The rectangle may include dark cells; count holds only the non-zero ones.
        count += At(c, r) != 0;
        // Clearing the cells makes the row-major scan skip them as new starting cells.
        At(c, r) = 0;
      }
    LuminanceRegion region;
    // The centre in cells divided by the grid size: x 2, width 4 and 10 columns give 0.4.
    region.position = {(rect.x + rect.width * 0.5f) / static_cast<float>(grid_.cols),
                       (rect.y + rect.height * 0.5f) / static_cast<float>(grid_.rows)};
    region.sum = static_cast<float>(sum) / 255.0f;
    region.count = count;
    return region;
  }

 private:
  LuminanceGrid grid_;
  uint8_t* cells_;
};

// The threshold as the map uses it: at most 0.99, so 1 - t never falls
// below 0.01.
float MapThreshold(float threshold) {
  const float t = threshold * 0.99f;
  // Written as !(t > 0) so that NaN and negative thresholds both become 0.
  if (!(t > 0.0f)) return 0.0f;
  return t < 0.99f ? t : 0.99f;
}

uint8_t CellValue(const RgbaF& px, float t) {
  // The mean of red, green and blue, weighted by alpha.
  const float v = (px.red + px.green + px.blue) / 3.0f * px.alpha;
  // Maps t..1 onto 0..255: with t 0.5 and v 0.75, (0.25 x 255) / 0.5 = 127.5 goes to TruncByte.
  return TruncByte((v - t) * 255.0f / (1.0f - t));
}

}  // namespace

LuminanceGrid PlanLuminanceGrid(int32_t sampling, int32_t layer_width, int32_t layer_height) {
  // Clamps the choice to 1..3, giving steps of 1, 2 and 4. Widths round down, so 1921 pixels at
  // step 4 give 480 columns.
  const int32_t choice = sampling < 1 ? 1 : sampling > 3 ? 3 : sampling;
  const int32_t step = 1 << (choice - 1);
  return {step, layer_width > 0 ? layer_width / step : 0, layer_height > 0 ? layer_height / step : 0};
}

size_t LuminanceCellCount(const LuminanceGrid& grid) {
  if (grid.cols <= 0 || grid.rows <= 0) return 0;
  return static_cast<size_t>(grid.cols) * static_cast<size_t>(grid.rows);
}

int32_t FillLuminanceMap(const LuminanceGrid& grid, float threshold, uint8_t* cells, size_t capacity,
                         const LuminanceSampler& sample) {
  const size_t count = LuminanceCellCount(grid);
  if (count == 0) return 0;
  // Checked before any write, so a short buffer is left untouched.
  if (cells == nullptr || capacity < count) return kLuminanceMapTooSmall;
  const float t = MapThreshold(threshold);
  // The sampling radius is half a cell step; Quarter gives 2 pixels.
  const float radius = grid.step * 0.5f;
  CellMap map(grid, cells);
  for (int32_t r = 0; r < grid.rows; ++r)
    for (int32_t c = 0; c < grid.cols; ++c) {
      RgbaF px{};
      // A sampler error returns at once; cells already written keep their values.
      if (const int32_t err = sample(c * grid.step, r * grid.step, radius, &px)) return err;
      map.At(c, r) = CellValue(px, t);
    }
  return 0;
}

std::vector<LuminanceRegion> FindLuminanceRegions(const LuminanceGrid& grid, uint8_t* cells, size_t capacity) {
  std::vector<LuminanceRegion> regions;
  const size_t count = LuminanceCellCount(grid);
  if (count == 0 || cells == nullptr || capacity < count) return regions;
  CellMap map(grid, cells);
  for (int32_t r = 0; r < grid.rows; ++r)
    for (int32_t c = 0; c < grid.cols; ++c) {
      if (map.At(c, r) == 0) continue;
      const CellRect rect = map.Grow(c, r);
      // Rectangles of up to 2 x 2 cells are skipped but not cleared, so later starting cells can
      // grow over their cells again.
      if (rect.width <= 2 && rect.height <= 2) continue;
      regions.push_back(map.Take(rect));
    }
  return regions;
}

float LuminanceRegionScale(const LuminanceRegion& region, const LuminanceGrid& grid, float scale, bool track_scale) {
  const double cells = static_cast<double>(LuminanceCellCount(grid));
  if (!track_scale || cells == 0.0) return scale;
  // For example, 50 cells of 10000 give 50 / 10000 x 1000 + 0.3 = 5.3 times the scale.
  return static_cast<float>((region.count / cells * 1000.0 + 0.3) * scale);
}

float LuminanceRegionBrightness(const LuminanceRegion& region, float brightness, bool track_brightness) {
  if (!track_brightness || region.count <= 0) return brightness;
  // sum is in units of 255, so a mean cell value of 127.5 (0.5) gives a factor of 1.
  return brightness * 2.0f * region.sum / static_cast<float>(region.count);
}

// The 8-bit sample is returned whole, alpha included; `color` is not used.
PF_Pixel TrackedColor(PF_Pixel color, const PF_Pixel8& sampled) { return sampled; }

PF_Pixel TrackedColor(PF_Pixel color, const PF_Pixel16& sampled) {
  // The 16-bit channels are scaled from ChannelFullScale(16) down to 255.
  const double full = ChannelFullScale(16);
  color.red = TruncByte(sampled.red * 255.0 / full);
  color.green = TruncByte(sampled.green * 255.0 / full);
  color.blue = TruncByte(sampled.blue * 255.0 / full);
  return color;
}

PF_Pixel TrackedColor(PF_Pixel color, const PF_PixelFloat& sampled) {
  // Float channels are taken as 0..1 and scaled to 255.
  color.red = TruncByte(sampled.red * 255.0);
  color.green = TruncByte(sampled.green * 255.0);
  color.blue = TruncByte(sampled.blue * 255.0);
  return color;
}
