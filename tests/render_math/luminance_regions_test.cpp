// The luminance map and the search for bright regions in it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/render_math/luminance_regions.h"

namespace {

// A region's centre in cells of a cols x rows grid, its count and its sum.
void ExpectRegion(const LuminanceRegion& region, float col, float row, const LuminanceGrid& grid, int32_t count,
                  float sum) {
  // Positions are the middle of the region's rectangle between its outer cell edges, in cells,
  // divided by the grid size. Cells 4 to 6 have edges 4 and 7, so the middle is at 5.5.
  EXPECT_FLOAT_EQ(region.position.x, col / grid.cols);
  EXPECT_FLOAT_EQ(region.position.y, row / grid.rows);
  EXPECT_EQ(region.count, count);
  EXPECT_FLOAT_EQ(region.sum, sum);
}

// A luminance layer drawn as text, one pixel per character: '#' white, '+'
// half-transparent white, anything else black.
class LuminanceTest : public ::testing::Test {
 protected:
  void Layer(std::vector<std::string> rows, int32_t sampling = 1) {
    rows_ = std::move(rows);
    grid_ = PlanLuminanceGrid(sampling, static_cast<int32_t>(rows_[0].size()), static_cast<int32_t>(rows_.size()));
    // The cells are pre-filled with 0xCD, so any cell the fill never writes is easy to tell apart
    // from 0 or 255.
    cells_.assign(LuminanceCellCount(grid_), 0xCD);
  }
  int32_t Fill(float threshold = 0.0f) {
    return FillLuminanceMap(grid_, threshold, cells_.data(), cells_.size(),
                            [this](int32_t x, int32_t y, float, RgbaF* out) {
                              const char ch = rows_[y][x];
                              *out = {1.0f, 1.0f, 1.0f, ch == '#' ? 1.0f : ch == '+' ? 0.5f : 0.0f};
                              return 0;
                            });
  }
  std::vector<LuminanceRegion> Regions() {
    // The search reads the same cells the fill wrote, so a fill must succeed before regions are
    // found.
    EXPECT_EQ(Fill(), 0);
    return FindLuminanceRegions(grid_, cells_.data(), cells_.size());
  }
  // Cells are stored row by row, with grid_.cols cells to a row.
  uint8_t Cell(int32_t col, int32_t row) const { return cells_[row * grid_.cols + col]; }

  std::vector<std::string> rows_;
  LuminanceGrid grid_{};
  std::vector<uint8_t> cells_;
};

// A single cell and a 2 x 2 patch are both too small to be a region. Their cells stay 255, so the
// search clears only cells it takes.
TEST_F(LuminanceTest, SpecksAndSmallPatchesAreNoise) {
  Layer({"..........",
         ".#........",
         "......##..",
         "......##..",
         ".........."});
  EXPECT_TRUE(Regions().empty());
  EXPECT_EQ(Cell(1, 1), 255);  // skipped rectangles keep their cells
  EXPECT_EQ(Cell(6, 2), 255);
}

TEST_F(LuminanceTest, AThreeCellLineMakesOneFlareAtItsCentre) {
  Layer({"............",
         "....###.....",
         "............",
         "............"});
  const std::vector<LuminanceRegion> regions = Regions();
  ASSERT_EQ(regions.size(), 1u);
  // Three white cells each add 255 / 255 = 1, which gives count 3 and sum 3.
  ExpectRegion(regions[0], 5.5f, 1.5f, grid_, 3, 3.0f);
  for (int32_t c = 4; c < 7; ++c) EXPECT_EQ(Cell(c, 1), 0) << "taken cells are cleared";

  // A column of three cells counts the same as a row of three.
  Layer({"..", ".#", ".#", ".#"});  // upright too
  ASSERT_EQ(Regions().size(), 1u);
}

TEST_F(LuminanceTest, RegionsComeInRowMajorOrderWithTheirCellSums) {
  Layer({"##..........",
         "##..........",
         "##..........",
         ".......+++..",
         ".......+++..",
         ".......+++.."});
  const std::vector<LuminanceRegion> regions = Regions();
  ASSERT_EQ(regions.size(), 2u);
  // Regions are reported in the row-major order of the cells they start from. The block spans
  // columns 0 to 1 and rows 0 to 2, so its middle is at (1.0, 1.5).
  ExpectRegion(regions[0], 1.0f, 1.5f, grid_, 6, 6.0f);
  ExpectRegion(regions[1], 8.5f, 4.5f, grid_, 9, 9 * 127.0f / 255.0f);  // half-transparent: 127 a cell
}

TEST_F(LuminanceTest, LeftMoveShiftsTheRectangleWithoutWideningIt) {
  // Column 5 is a bright line with one extra cell beside its top; column 4
  // lights up only at the bottom. Once the rectangle is 60 rows tall, the
  // move left shifts it off column 6, whose single bright cell is then too
  // little to take back.
  std::vector<std::string> rows(60, ".....#..");
  rows[0] = ".....##.";
  rows[58] = rows[59] = "....##..";
  Layer(rows);
  const std::vector<LuminanceRegion> regions = Regions();
  ASSERT_EQ(regions.size(), 1u);
  // Count and sum are 62 (60 cells of column 5 plus two of column 4), and the middle lies between
  // the outer edges of columns 4 and 5, not at the mean of the cells. Cell (6, 0) is left at 255.
  ExpectRegion(regions[0], 5.0f, 30.0f, grid_, 62, 62.0f);  // columns 4 and 5
  EXPECT_EQ(Cell(6, 0), 255);
}

TEST_F(LuminanceTest, ThresholdOneHundredCountsOnlyNearlyWhite) {
  const float greys[] = {1.0f, 0.995f, 0.98f, 0.5f};
  grid_ = PlanLuminanceGrid(1, 4, 1);
  cells_.assign(4, 0xCD);
  const auto grey = [&](int32_t x, int32_t, float, RgbaF* out) {
    *out = {greys[x], greys[x], greys[x], 1.0f};
    return 0;
  };
  ASSERT_EQ(FillLuminanceMap(grid_, 1.0f, cells_.data(), cells_.size(), grey), 0);
  EXPECT_EQ(cells_[0], 255);
  EXPECT_NEAR(cells_[1], 127, 1);  // (0.995 - 0.99) * 255 / 0.01
  EXPECT_EQ(cells_[2], 0);
  EXPECT_EQ(cells_[3], 0);

  ASSERT_EQ(FillLuminanceMap(grid_, 0.0f, cells_.data(), cells_.size(), grey), 0);
  // With threshold 0 the cell is the grey times 255, truncated: 0.5 gives 127.5, so 127.
  EXPECT_EQ(cells_[3], 127);  // no threshold: the grey itself
}

// For every threshold, including NaN and infinity: NaN colour or alpha gives 0, +inf gives 255,
// -inf gives 0 and values above 1 clamp to 255.
TEST_F(LuminanceTest, AnyPixelOrThresholdGivesADefinedCell) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const RgbaF pixels[] = {{nan, 1, 1, 1}, {1, 1, 1, nan}, {inf, inf, inf, 1}, {-inf, 0, 0, 1}, {5, 5, 5, 5}};
  grid_ = PlanLuminanceGrid(1, 5, 1);
  cells_.assign(5, 0xCD);
  for (float threshold : {nan, -3.0f, 0.0f, 1.0f, 40.0f, inf}) {
    ASSERT_EQ(FillLuminanceMap(grid_, threshold, cells_.data(), cells_.size(),
                               [&](int32_t x, int32_t, float, RgbaF* out) {
                                 *out = pixels[x];
                                 return 0;
                               }),
              0);
    EXPECT_EQ(cells_[0], 0) << threshold;
    EXPECT_EQ(cells_[1], 0) << threshold;
    EXPECT_EQ(cells_[2], 255) << threshold;
    EXPECT_EQ(cells_[3], 0) << threshold;
    EXPECT_EQ(cells_[4], 255) << threshold;
  }
}

TEST_F(LuminanceTest, GridStepSamplingPointsAndRadius) {
  const struct {
    int32_t sampling, step;
  } cases[] = {{1, 1}, {2, 2}, {3, 4}, {0, 1}, {9, 4}};
  for (const auto& c : cases) {
    const LuminanceGrid grid = PlanLuminanceGrid(c.sampling, 10, 9);
    EXPECT_EQ(grid.step, c.step);
    EXPECT_EQ(grid.cols, 10 / c.step);
    EXPECT_EQ(grid.rows, 9 / c.step);
  }

  const LuminanceGrid quarter = PlanLuminanceGrid(3, 10, 9);
  std::vector<uint8_t> cells(LuminanceCellCount(quarter));
  std::vector<std::string> calls;
  ASSERT_EQ(FillLuminanceMap(quarter, 0.0f, cells.data(), cells.size(),
                             [&](int32_t x, int32_t y, float radius, RgbaF* out) {
                               calls.push_back(std::to_string(x) + "," + std::to_string(y) + " r" +
                                               std::to_string(radius).substr(0, 3));
                               *out = {};
                               return 0;
                             }),
            0);
  // At step 4 the 2 x 2 grid samples pixels 0 and 4 each way, row by row, each time with radius 2,
  // half the step.
  EXPECT_EQ(calls, (std::vector<std::string>{"0,0 r2.0", "4,0 r2.0", "0,4 r2.0", "4,4 r2.0"}));
}

TEST_F(LuminanceTest, EmptyLayersShortBuffersAndSamplerErrorsPlaceNothing) {
  int32_t samples = 0;
  const auto counting = [&](int32_t, int32_t, float, RgbaF* out) {
    ++samples;
    *out = {1, 1, 1, 1};
    // The sampler counts its calls and fails with code 517 on the third one.
    return samples == 3 ? 517 : 0;
  };
  uint8_t byte = 0xCD;
  const LuminanceGrid empty = PlanLuminanceGrid(1, 0, 0);
  EXPECT_EQ(LuminanceCellCount(empty), 0u);
  // An empty grid has no cells: the fill returns 0 without sampling and the search finds nothing.
  EXPECT_EQ(FillLuminanceMap(empty, 0.5f, &byte, 1, counting), 0);
  EXPECT_TRUE(FindLuminanceRegions(empty, &byte, 1).empty());
  // A width of 3 at step 4 gives no columns, and a negative width gives no cells.
  EXPECT_EQ(PlanLuminanceGrid(3, 3, 100).cols, 0);  // narrower than one step
  EXPECT_EQ(LuminanceCellCount(PlanLuminanceGrid(1, -5, 100)), 0u);
  EXPECT_EQ(samples, 0);

  // A map the caller could not allocate in full is never written.
  const LuminanceGrid grid = PlanLuminanceGrid(1, 4, 4);
  std::vector<uint8_t> short_map(4, 0xCD);
  // Four bytes for 16 cells is rejected before any sample is taken, and the search also returns
  // nothing for that buffer.
  EXPECT_EQ(FillLuminanceMap(grid, 0.5f, short_map.data(), short_map.size(), counting), kLuminanceMapTooSmall);
  EXPECT_EQ(short_map, std::vector<uint8_t>(4, 0xCD));
  EXPECT_TRUE(FindLuminanceRegions(grid, short_map.data(), short_map.size()).empty());
  EXPECT_EQ(samples, 0);

  std::vector<uint8_t> map(16);
  // The sampler's own error code is returned unchanged, and filling stops there, so no fourth
  // sample is taken.
  EXPECT_EQ(FillLuminanceMap(grid, 0.5f, map.data(), map.size(), counting), 517);
  EXPECT_EQ(samples, 3);  // stops at the error
}

TEST(LuminanceTrackingTest, ScaleBrightnessAndColour) {
  const LuminanceGrid grid = PlanLuminanceGrid(1, 100, 50);  // 5000 cells
  const LuminanceRegion region{{0.5f, 0.5f}, 6.0f, 10};       // mean cell value 0.6
  EXPECT_FLOAT_EQ(LuminanceRegionScale(region, grid, 80.0f, false), 80.0f);
  // With its flag on, the scale grows with the region's share of the grid: 10 / 5000 x 1000 = 2,
  // plus 0.3 gives 2.3, times 80.
  EXPECT_FLOAT_EQ(LuminanceRegionScale(region, grid, 80.0f, true), (10.0f / 5000.0f * 1000.0f + 0.3f) * 80.0f);
  EXPECT_FLOAT_EQ(LuminanceRegionBrightness(region, 90.0f, false), 90.0f);
  // The factor 1.2 is twice the mean cell value of 0.6.
  EXPECT_FLOAT_EQ(LuminanceRegionBrightness(region, 90.0f, true), 90.0f * 1.2f);

  const PF_Pixel color = {200, 1, 2, 3};  // alpha, red, green, blue
  const PF_Pixel8 sampled8 = {10, 20, 30, 40};
  const PF_Pixel from8 = TrackedColor(color, sampled8);
  // The 8-bit sample gives all four channels, including its alpha of 10.
  EXPECT_EQ(from8.alpha, 10);
  EXPECT_EQ(from8.blue, 40);

  const PF_Pixel16 sampled16 = {0, 32768, 16384, 40000};
  const PF_Pixel from16 = TrackedColor(color, sampled16);
  // For the 16-bit and float samples, whose alpha is 0, the colour's alpha of 200 is expected to
  // stay.
  EXPECT_EQ(from16.alpha, 200);
  // 32768 maps to 255 and 16384 to 127; 40000 is above 32768 and is held at 255.
  EXPECT_EQ(from16.red, 255);
  EXPECT_EQ(from16.green, 127);
  EXPECT_EQ(from16.blue, 255);

  const PF_PixelFloat sampled32 = {0.0f, 0.5f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
  const PF_Pixel from32 = TrackedColor(color, sampled32);
  EXPECT_EQ(from32.alpha, 200);
  // A float of 0.5 gives 127; -1 and NaN both give 0.
  EXPECT_EQ(from32.red, 127);
  EXPECT_EQ(from32.green, 0);
  EXPECT_EQ(from32.blue, 0);
}

}  // namespace
