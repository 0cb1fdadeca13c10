// The CPU rasteriser: fill rule, orientation, clipping, assembly modes and
// hostile vertices.
#include "engine/render/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "tests/render/render_fixture.h"

namespace {

constexpr int32_t kW = 32, kH = 16;  // powers of two: pixel coordinates survive normalising

// Counts its calls in red and records the attributes in green and blue.
class CountShader final : public Render::PixelShader {
 public:
  void Shade(const float* attributes, float* pixel) const override {
    pixel[0] += 1.0f;
    pixel[1] = attributes[0];
    pixel[2] = attributes[1];
  }
};

struct P {
  float x, y;
};

class RasterTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_EQ(Begin(out_), 0);
  }

  // Writes vertex i at pixel coordinates, with the position as attributes.
  void Put(int32_t i, P p) { r.cpu.scratchVertices[i] = {p.x / kW, p.y / kH, {p.x, p.y, 0, 0}}; }
  void Draw(const std::vector<P>& vertices, int32_t mode) {
    for (size_t i = 0; i < vertices.size(); ++i) Put(static_cast<int32_t>(i), vertices[i]);
    CountShader shader;
    RasterizeTriangles(&r, shader, 0, static_cast<int32_t>(vertices.size()), mode);
  }
  float Count(int32_t x, int32_t y) const { return r.cpu.flareBuffer[(y * kW + x) * 4]; }
  float Total() const {
    float sum = 0;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) sum += Count(x, y);
    return sum;
  }
  // Every pixel in [x0, x1) x [y0, y1) covered exactly once, no other.
  void ExpectBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        ASSERT_EQ(Count(x, y), inside ? 1.0f : 0.0f) << "pixel " << x << "," << y;
      }
  }

  OutputBuffer out_{kW, kH, 8};
};

// The quad (2,3)-(6,7) in the drawn orientation, as a fan.
const std::vector<P> kQuad = {{2, 3}, {2, 7}, {6, 7}, {6, 3}};
const std::vector<P> kReversedQuad = {{2, 3}, {6, 3}, {6, 7}, {2, 7}};

TEST_F(RasterTest, SamplePointsOnLeftAndTopEdgesBelongToTheTriangle) {
  Draw(kQuad, kRasterFan);
  ExpectBox(2, 3, 6, 7);  // (2,3) in, column 6 and row 7 out
}

TEST_F(RasterTest, OtherOrientationDrawsOnlyWhenAskedFor) {
  Draw(kReversedQuad, kRasterFan);
  EXPECT_EQ(Total(), 0.0f);
  r.cpu.rasterFlags = 1 | kRasterBothOrientations;
  Draw(kReversedQuad, kRasterFan);
  ExpectBox(2, 3, 6, 7);
}

// Reversed runs are cut at the clip box like runs of the drawn orientation:
// with the box starting at column 4 both quads cover the same pixels, and a
// run ending exactly at the box's right edge is drawn whole.
TEST_F(RasterTest, ReversedRowsAreCutAtTheClipBox) {
  r.cpu.rasterFlags = 1 | kRasterBothOrientations;
  for (const auto& quad : {kReversedQuad, kQuad}) {
    r.cpu.clipRect = {4, 0, kW, kH};
    Draw(quad, kRasterFan);
    ExpectBox(4, 3, 6, 7);
    std::fill(r.cpu.flareBuffer, r.cpu.flareBuffer + r.frame.pixelCount * 4, 0.0f);
    r.cpu.clipRect = {0, 0, 6, kH};
    Draw(quad, kRasterFan);
    ExpectBox(2, 3, 6, 7);
    std::fill(r.cpu.flareBuffer, r.cpu.flareBuffer + r.frame.pixelCount * 4, 0.0f);
  }
  r.cpu.clipRect = r.cpu.fullRect;
}

TEST_F(RasterTest, LargeQuadIsClippedToTheClipBox) {
  r.cpu.clipRect = {5, 2, 9, 6};
  Draw({{-100, -100}, {-100, 100}, {100, 100}, {100, -100}}, kRasterFan);
  ExpectBox(5, 2, 9, 6);
  r.cpu.clipRect = r.cpu.fullRect;
}

TEST_F(RasterTest, AttributesAreInterpolatedLinearly) {
  Draw({{-1.5f, -2.25f}, {0.5f, 40.0f}, {35.75f, 1.0f}}, kRasterFan);
  int covered = 0;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      if (Count(x, y) == 0.0f) continue;
      ++covered;
      const float* px = r.cpu.flareBuffer + (y * kW + x) * 4;
      ASSERT_NEAR(px[1], x, 1e-3f);
      ASSERT_NEAR(px[2], y, 1e-3f);
    }
  EXPECT_GT(covered, 100);
}

// Triangles that must draw nothing at all.
TEST_F(RasterTest, RejectsWhatCoversNoPixel) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    std::vector<P> vertices;
  } cases[] = {
      {"all left of the buffer, spanning every row", {{0, -5}, {-9, 30}, {0, 30}}},
      {"all right of the buffer", {{32, 0}, {32, 16}, {40, 16}}},
      {"top row at the buffer's height", {{0, 16}, {0, 30}, {30, 30}}},
      {"bottom row above the buffer", {{0, -9}, {0, 0}, {30, 0}}},
      {"all on one row", {{1, 4}, {20, 4}, {9, 4}}},
      {"zero area", {{1, 1}, {5, 5}, {9, 9}}},
      {"a NaN vertex", {{nan, 3}, {2, 12}, {12, 12}}},
      {"an infinite vertex", {{2, 3}, {2, inf}, {12, 12}}},
      {"no vertices", {}},
      {"two vertices", {{2, 3}, {2, 12}}},
  };
  for (const auto& c : cases) {
    for (int32_t mode : {kRasterFan, kRasterStrip, kRasterList}) {
      Draw(c.vertices, mode);
      ASSERT_EQ(Total(), 0.0f) << c.what << ", mode " << mode;
    }
  }
}

TEST_F(RasterTest, HugeCoordinatesAreClippedSafely) {
  Draw({{-1e30f, -1e30f}, {-1e30f, 1e30f}, {1e30f, 0.0f}}, kRasterFan);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) ASSERT_LE(Count(x, y), 1.0f);
}

TEST_F(RasterTest, ListDrawsWholeTrianglesAndIgnoresTheRest) {
  Draw({{2, 3}, {2, 7}, {6, 7}, {2, 3}, {6, 7}, {6, 3}, {20, 10}}, kRasterList);
  ExpectBox(2, 3, 6, 7);
}

// A mesh of jittered cells over more than the whole buffer, its vertices on
// quarter-pixel positions so that many edges pass exactly through sample
// points: every pixel is covered exactly once in each assembly mode.
class MeshCoverage : public RasterTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(MeshCoverage, SharedEdgesCoverEveryPixelOnce) {
  constexpr int kCols = 10, kRows = 6;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> jitter(-4, 4);
  P grid[kRows + 1][kCols + 1];
  for (int j = 0; j <= kRows; ++j)
    for (int i = 0; i <= kCols; ++i) {
      const bool border = i == 0 || j == 0 || i == kCols || j == kRows;
      grid[j][i] = {-4.0f + 4.0f * i + (border ? 0 : jitter(random) * 0.25f),
                    -4.0f + 4.0f * j + (border ? 0 : jitter(random) * 0.25f)};
    }
  const int32_t mode = GetParam();
  if (mode == kRasterList) {
    std::vector<P> list;
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kCols; ++i) {
        const P a = grid[j][i], b = grid[j][i + 1], c = grid[j + 1][i], d = grid[j + 1][i + 1];
        list.insert(list.end(), {a, c, b, b, c, d});
      }
    Draw(list, kRasterList);
  } else if (mode == kRasterStrip) {
    for (int j = 0; j < kRows; ++j) {
      std::vector<P> strip;
      for (int i = 0; i <= kCols; ++i) strip.insert(strip.end(), {grid[j][i], grid[j + 1][i]});
      Draw(strip, kRasterStrip);
    }
  } else {
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kCols; ++i)
        Draw({grid[j][i], grid[j + 1][i], grid[j + 1][i + 1], grid[j][i + 1]}, kRasterFan);
  }
  ExpectBox(0, 0, kW, kH);
}

// Adds one per call in red; green and blue depend on the order of the calls.
class OrderShader final : public Render::PixelShader {
 public:
  void Shade(const float* attributes, float* pixel) const override {
    pixel[0] += 1.0f;
    pixel[1] = pixel[1] * 0.75f + attributes[0];
    pixel[2] = pixel[2] * 0.5f + attributes[1];
  }
};

// Many overlapping triangles in one call are filled in batches, band of rows
// by band: the flare buffer and its dirty box come out the same to the bit
// as when every triangle is drawn by a call of its own.
TEST_F(RenderTest, OneCallFillsOverlappingTrianglesAsOneCallEachWould) {
  OutputBuffer out(2048, 44, 8);  // wide rows make bands of a few rows
  std::vector<RasterVertex> fan;
  std::mt19937 random(3);
  std::uniform_real_distribution<float> attribute(-1.0f, 1.0f);
  fan.push_back({0.5f, 0.5f, {0, 0, 0, 0}});
  // Thin slivers going round three times, reaching past the top and bottom.
  for (int i = 0; i <= 300; ++i) {
    const float angle = static_cast<float>(i) * 3.0f * 6.2831853f / 300.0f;
    fan.push_back({0.5f + 0.6f * std::sin(angle), 0.5f + 0.8f * std::cos(angle), {attribute(random), attribute(random), 0, 0}});
  }
  std::vector<float> pictures[2];
  IntRect dirty[2];
  for (int way = 0; way < 2; ++way) {
    ASSERT_EQ(Begin(out), 0);
    r.cpu.rasterFlags |= kRasterBothOrientations;
    OrderShader shader;
    if (way == 0) {
      std::copy(fan.begin(), fan.end(), r.cpu.scratchVertices);
      RasterizeTriangles(&r, shader, 0, static_cast<int32_t>(fan.size()), kRasterFan);
    } else {
      for (size_t i = 1; i + 1 < fan.size(); ++i) {
        r.cpu.scratchVertices[0] = fan[0];
        r.cpu.scratchVertices[1] = fan[i];
        r.cpu.scratchVertices[2] = fan[i + 1];
        RasterizeTriangles(&r, shader, 0, 3, kRasterFan);
      }
    }
    pictures[way].assign(r.cpu.flareBuffer, r.cpu.flareBuffer + 4 * out.width * out.height);
    dirty[way] = r.cpu.flareDirty;
    r.cpu.rasterFlags &= ~kRasterBothOrientations;
    ASSERT_EQ(FinishFrame(&r), 0);
  }
  float most = 0.0f;
  for (size_t i = 0; i < pictures[0].size(); i += 4) most = std::max(most, pictures[0][i]);
  EXPECT_EQ(most, 3.0f) << "the three turns should overlap";
  EXPECT_TRUE(pictures[0] == pictures[1]);
  EXPECT_EQ(dirty[0].xmin, dirty[1].xmin);
  EXPECT_EQ(dirty[0].ymin, dirty[1].ymin);
  EXPECT_EQ(dirty[0].xmax, dirty[1].xmax);
  EXPECT_EQ(dirty[0].ymax, dirty[1].ymax);
}

INSTANTIATE_TEST_SUITE_P(AssemblyModes, MeshCoverage, ::testing::Values(kRasterFan, kRasterStrip, kRasterList));

}  // namespace
