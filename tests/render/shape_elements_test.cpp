// Ring, Multi Iris, Lens Orbs, Iris and Caustic on the CPU path: pixels
// against their formulas, the geometry rules, the object loop, parameters
// at their range ends, and a golden image per element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "engine/elements/circle.h"
#include "engine/elements/multi_object.h"
#include "engine/elements/polygon.h"
#include "engine/render/element_params.h"
#include "engine/render/texture_library.h"
#include "tests/render/golden_image.h"
#include "tests/render/render_fixture.h"
#include "tests/render/shape_flares.h"

namespace {

using shape_flares::kCircle;
using shape_flares::kPolygon;
using shape_flares::kTexture;

class ShapeTest : public RenderTest {
 protected:
  // Renders `flare` with the light at `light` into a float frame of
  // width x height and keeps the frame's sum; the frame stays open.
  void Draw(const Flare& flare, Float2 light = {0.5f, 0.5f}, int32_t width = 64, int32_t height = 64) {
    out_ = std::make_unique<OutputBuffer>(width, height, 32);
    ASSERT_EQ(Begin(*out_), 0);
    shape_flares::InstallPicture(&r);
    Render(flare, light);
  }
  std::vector<float> Image() const { return {r.cpu.frameBuffer, r.cpu.frameBuffer + r.frame.pixelCount * 4}; }
  // Red, green and blue summed over rows y0..y1-1.
  double RowsSum(int32_t y0, int32_t y1) const {
    double sum = 0;
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = 0; x < r.frame.bufferWidth; ++x)
        for (int c = 0; c < 3; ++c) sum += FramePixel(x, y)[c];
    return sum;
  }
  double Sum() const { return RowsSum(0, r.frame.bufferHeight); }

  std::unique_ptr<OutputBuffer> out_;
};

// A white Ring of scale 100 (radius 0.2 of the layer) on the light, on a
// square layer: at a pixel whose local radius is rho = |(x/64 - 0.5,
// y/64 - 0.5)| / 0.2 and d = 1 - rho, with thickness t = 0.3 and both
// featherings 25 % (softness f = t * 0.1225 + 0.01):
//   value = 0.1 * min(d / f, 1) * clamp((t - d) / f, 0, 1).
TEST_F(ShapeTest, RingFollowsItsFormula) {
  Flare flare;
  FlareElement* ring = shape_flares::Add(&flare, kElementRing);
  SetFloat(ring, pid::kScale, 100.0f);
  SetFloat(ring, pid::kBrightness, 100.0f);
  SetFloat(ring, pid::kRingThickness, 30.0f);
  Draw(flare);
  const double t = 0.3, f = 0.3 * 25 * 0.0049 + 0.01;
  int lit = 0;
  for (int32_t y = 0; y < 64; y += 3)
    for (int32_t x = 0; x < 64; ++x) {
      const double rho = std::hypot(x / 64.0 - 0.5, y / 64.0 - 0.5) / 0.2, d = 1.0 - rho;
      const double expected = d > 0 ? 0.1 * std::min(d / f, 1.0) * std::clamp((t - d) / f, 0.0, 1.0) : 0.0;
      const float* p = FramePixel(x, y);
      EXPECT_NEAR(p[0], expected, 2e-3) << x << "," << y;
      EXPECT_EQ(p[0], p[2]) << "white";
      lit += expected > 0.01;
    }
  EXPECT_GT(lit, 30);
}

// An Iris of four straight sides on the light is a diamond of radius 0.2
// whose pixels hold "Brightness" x 0.0015 inside and fall off over the
// edge softness 0.0025 / 0.2 of the radius towards the rim:
//   value = 0.15 * min((1 - (|dx| + |dy|) / 0.2) / 0.0125, 1).
TEST_F(ShapeTest, IrisPolygonFollowsItsFormula) {
  Flare flare;
  FlareElement* iris = shape_flares::Add(&flare, kElementIris, kPolygon);
  SetFloat(iris, pid::kPolygonSides, 4.0f);
  SetFloat(iris, pid::kPolygonRoundness, 0.0f);
  Draw(flare);
  int inside = 0;
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const double centre = 1.0 - (std::fabs(x / 64.0 - 0.5) + std::fabs(y / 64.0 - 0.5)) / 0.2;
      const double expected = centre > 0 ? 0.15 * std::min(centre / 0.0125, 1.0) : 0.0;
      EXPECT_NEAR(FramePixel(x, y)[1], expected, 1e-4) << x << "," << y;
      inside += expected == 0.15;
    }
  EXPECT_GT(inside, 200);
}

TEST(PolygonGeometry, RimStepsBySidesRoundnessAndNotching) {
  const struct {
    int32_t sides;
    float roundness, notching;
    int32_t steps;
  } cases[] = {
      {5, 0, 0, 5},
      {5, 1, 0, 45},
      {3, 0.2f, 0, 30},
      {6, 0.2f, 0, 48},
      {16, 0.2f, 0, 48},
      {3, 0, 0.5f, 33},
      {6, 0, -1, 54},
      {16, 0, 1, 64},
      {4, -0.301f, 0, 36},
      // Outside the parameter's range: brought to 3 or 16 sides.
      {0, 0.2f, 0, 30},
      {-7, 0, 0, 3},
      {1000, 0.2f, 0.1f, 64},
      {INT32_MIN, 0.2f, 0, 30},
  };
  int32_t most = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(PolygonRimSteps(c.sides, c.roundness, c.notching), c.steps) << c.sides << " sides";
  }
  for (int32_t n = 3; n <= 16; ++n)
    for (float notch : {0.0f, 0.5f}) most = std::max(most, PolygonRimSteps(n, 0.5f, notch));
  EXPECT_EQ(most, 78);
}

// "Completion" 360 draws the whole ring, 180 the half on the side of the
// gap's middle (below the centre here), 0 nothing.
TEST_F(ShapeTest, CompletionCutsTheRing) {
  const struct {
    float degrees;
    bool upper, lower;
  } cases[] = {{360, true, true}, {180, false, true}, {0, false, false}};
  for (const auto& c : cases) {
    Flare flare;
    FlareElement* ring = shape_flares::Add(&flare, kElementRing);
    SetFloat(ring, pid::kScale, 100.0f);
    SetFloat(ring, pid::kCompletion, c.degrees);
    Draw(flare);
    EXPECT_EQ(RowsSum(0, 30) > 0.1, c.upper) << c.degrees;
    EXPECT_EQ(RowsSum(34, 64) > 0.1, c.lower) << c.degrees;
    if (c.upper && c.lower) {
      EXPECT_NEAR(RowsSum(0, 32), RowsSum(32, 64), 0.05 * RowsSum(0, 64));
    }
    FinishFrame(&r);
  }
}

// An object with brightness 0 but an outline still draws the outline.
TEST_F(ShapeTest, OutlineDrawsWithoutBrightness) {
  for (int32_t shape : {kPolygon, kCircle}) {
    Flare flare;
    FlareElement* iris = shape_flares::Add(&flare, kElementIris, shape);
    SetFloat(iris, pid::kBrightness, 0.0f);
    SetFloat(iris, pid::kOutlineIntensity, 200.0f);
    Draw(flare);
    EXPECT_GT(Sum(), 1.0) << "shape " << shape;
    FinishFrame(&r);
  }
}

// "Convex Roundness" leaves a shape at the frame's centre as it is and
// shrinks one towards the edges.
TEST_F(ShapeTest, ConvexityShrinksTowardsTheEdges) {
  const auto sum = [&](float convex, Float2 light) {
    Flare flare;
    FlareElement* ring = shape_flares::Add(&flare, kElementRing);
    SetFloat(ring, pid::kScale, 40.0f);
    SetFloat(ring, pid::kConvexRoundness, convex);
    Draw(flare, light);
    const double s = Sum();
    FinishFrame(&r);
    return s;
  };
  EXPECT_NEAR(sum(100, {0.5f, 0.5f}), sum(0, {0.5f, 0.5f}), 1e-6);
  EXPECT_LT(sum(100, {0.85f, 0.8f}), 0.9 * sum(0, {0.85f, 0.8f}));
}

// Every object draws eleven generator values, whether or not it shows;
// the count is truncated and kept to the parameter's range. Iris draws one
// object and leaves the generator alone.
TEST_F(ShapeTest, ObjectLoopDrawsElevenValuesPerObject) {
  const struct {
    int32_t type;
    float count;
    int32_t objects;
  } cases[] = {{kElementMultiIris, 7.0f, 7},
               {kElementMultiIris, 0.9f, 0},
               {kElementMultiIris, 250.7f, 250},
               {kElementMultiIris, 1e9f, kMaxMultiIrisObjects},
               {kElementLensOrbs, 1000.0f, 1000},
               {kElementLensOrbs, 5e6f, kMaxLensOrbs},
               {kElementMultiIris, std::numeric_limits<float>::quiet_NaN(), 0},
               {kElementIris, 0.0f, -1}};
  for (const auto& c : cases) {
    Flare flare;
    FlareElement* e = shape_flares::Add(&flare, c.type, kCircle);
    SetFloat(e, pid::kBrightness, 0.0f);  // nothing shows; the loop runs all the same
    if (HasParam(e, pid::kObjectCount)) FindParam(e, pid::kObjectCount)->value.f = c.count;
    shape_flares::SetF(e, pid::kSeed, 77.0f);
    r.flare.random.Seed(12345);
    Draw(flare, {0.3f, 0.4f}, 16, 16);
    SharedRandom expected;
    expected.Seed(c.objects < 0 ? 12345 : 77 + r.flare.seed + 1);
    for (int32_t i = 0; i < 11 * std::max(c.objects, 0); ++i) expected.Next();
    EXPECT_EQ(r.flare.random.state, expected.state) << "type " << c.type << ", count " << c.count;
    FinishFrame(&r);
  }
}

// Lens Orbs fill the layer with wrap-around: an "Offset" of a whole layer
// gives the same orbs, another offset moves them.
TEST_F(ShapeTest, LensOrbsOffsetWrapsAround) {
  const auto image = [&](float offsetX) {
    Flare flare;
    FlareElement* orbs = shape_flares::Add(&flare, kElementLensOrbs, kCircle);
    SetFloat(orbs, pid::kLensRadius, 400.0f);
    SetPoint(orbs, pid::kOffset, offsetX, 0.0f);
    Draw(flare, {0.4f, 0.45f}, 48, 32);
    std::vector<float> pixels = Image();
    FinishFrame(&r);
    return pixels;
  };
  const std::vector<float> base = image(0), whole = image(100), moved = image(37);
  double same = 0, differs = 0, total = 0;
  for (size_t i = 0; i < base.size(); ++i) {
    same = std::max(same, static_cast<double>(std::fabs(base[i] - whole[i])));
    differs += std::fabs(base[i] - moved[i]);
    total += base[i];
  }
  EXPECT_LT(same, 1e-3);
  EXPECT_GT(differs, 0.1 * total);
}

// Caustic at the flare centre (a = 0) shows only its rings: its core has no
// intensity there. Far from the centre the core alone draws.
TEST_F(ShapeTest, CausticCoreFollowsTheDistanceFromTheCentre) {
  const auto image = [&](float distance, float ringBrightness, float coreBrightness) {
    Flare flare;
    FlareElement* caustic = shape_flares::Add(&flare, kElementCaustic);
    SetPoint(caustic, pid::kDistance, distance, 0.0f);
    SetFloat(caustic, pid::kRingBrightness, ringBrightness);
    SetFloat(caustic, pid::kCoreBrightness, coreBrightness);
    Draw(flare, {0.3f, 0.4f});
    std::vector<float> pixels = Image();
    FinishFrame(&r);
    return pixels;
  };
  EXPECT_EQ(image(100, 100, 100), image(100, 100, 0));
  const std::vector<float> core = image(-60, 0, 100), none = image(-60, 0, 0);
  double coreSum = 0, noneSum = 0;
  for (size_t i = 0; i < core.size(); i += 4) coreSum += core[i], noneSum += none[i];
  EXPECT_GT(coreSum, 1.0);
  EXPECT_EQ(noneSum, 0.0);
}

// The image does not depend on the part of the layer the host asks for: a
// render of a sub-rectangle equals the same crop of the whole render.
TEST_F(ShapeTest, SubRectangleEqualsTheCropOfTheWholeRender) {
  Flare flare;
  shape_flares::BuildShowcase(&flare);
  OutputBuffer whole(96, 64, 32);
  ASSERT_EQ(Begin(whole), 0);
  shape_flares::InstallPicture(&r);
  Render(flare, {0.3f, 0.35f});
  const std::vector<float> all = Image();
  FinishFrame(&r);

  out_ = std::make_unique<OutputBuffer>(40, 30, 32);
  FrameRequest q = RequestFor(*out_);
  q.layerWidth = 96;
  q.layerHeight = 64;
  q.originOffset = {24.0f / 96.0f, 16.0f / 64.0f};
  ASSERT_EQ(BeginFrame(&r, q), 0);
  shape_flares::InstallPicture(&r);
  Render(flare, {0.3f, 0.35f});
  double lit = 0;
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x)
      for (int c = 0; c < 3; ++c) {
        const float expected = all[((y + 16) * 96 + x + 24) * 4 + c];
        lit += expected;
        EXPECT_NEAR(FramePixel(x, y)[c], expected, 2e-3f * std::max(1.0f, expected)) << x << "," << y;
      }
  EXPECT_GT(lit, 10.0);
  FinishFrame(&r);
}

// Every float and point parameter of every shaped element at both ends of
// its range (and far out where the range is open), with the trigger live:
// the frame stays finite.
TEST_F(ShapeTest, ParametersAtTheirRangeEndsKeepTheFrameFinite) {
  shape_flares::ForEachRangeEndFlare([&](const Flare& flare, const std::string& what, float value) {
    Draw(flare, {0.3f, 0.6f}, 32, 18);
    for (uint32_t k = 0; k < r.frame.pixelCount * 4; ++k)
      ASSERT_TRUE(std::isfinite(r.cpu.frameBuffer[k])) << what << " = " << value << ", float " << k;
    FinishFrame(&r);
  });
}

// An empty slot and an index outside the list draw nothing.
TEST_F(ShapeTest, TextureWithoutUsablePicturesDrawsNothing) {
  for (int32_t index : {-3, 0, 100000}) {
    Flare flare;
    FlareElement* iris = shape_flares::Add(&flare, kElementIris, kTexture);
    FindParam(iris, pid::kTextureImage)->value.texture.index = index;
    OutputBuffer out(16, 16, 32);
    ASSERT_EQ(Begin(out), 0);  // no picture in any slot
    Render(flare);
    EXPECT_EQ(RowsSum(0, 16), 0.0) << "index " << index;
    FinishFrame(&r);
  }
}

// A picture drawn shrunk reads its mip chain, which lives in a handle of
// the renderer's memory. When the memory refuses that handle the shape
// still draws, bilinear in the picture, the frame succeeds, nothing stays
// locked or alive (the fixture's tear-down counts the handles), and the
// next frame makes the chain.
TEST_F(ShapeTest, ShrunkTextureDrawsWhenTheMemoryRefusesItsMipChain) {
  Flare flare;
  FlareElement* iris = shape_flares::Add(&flare, kElementIris, kTexture);
  SetFloat(iris, pid::kScale, 15.0f);  // the 24 x 12 picture over about 5 x 3 pixels
  const auto draw = [&](bool refuse, bool* chained) {
    OutputBuffer out(64, 64, 32);
    EXPECT_EQ(Begin(out), 0);
    shape_flares::InstallPicture(&r);
    const int allocations = host.allocations();
    if (refuse) host.FailAllocation(1);
    Render(flare);
    host.FailAllocation(0);
    const TextureEntry& entry = r.elementTextures[0];
    *chained = entry.mipBytes != nullptr && entry.cpuMips.bytes != nullptr;
    EXPECT_EQ(host.allocations() - allocations, refuse ? 0 : 1);
    std::vector<float> image = Image();
    EXPECT_EQ(FinishFrame(&r), 0);
    EXPECT_EQ(host.locked_handles(), 0);
    return image;
  };
  bool chained = false;
  const std::vector<float> mipmapped = draw(false, &chained);
  EXPECT_TRUE(chained);
  const std::vector<float> bilinear = draw(true, &chained);
  EXPECT_FALSE(chained);
  EXPECT_EQ(r.elementTextures[0].mipBytes, nullptr);
  double lit = 0, mipLit = 0;
  for (size_t k = 0; k < bilinear.size(); ++k) {
    ASSERT_TRUE(std::isfinite(bilinear[k])) << k;
    lit += bilinear[k];
    mipLit += mipmapped[k];
  }
  EXPECT_GT(lit, 0.5 * mipLit) << "the shape draws without its levels";
  EXPECT_NE(bilinear, mipmapped) << "shrunk this far, the levels change the picture";
  EXPECT_EQ(draw(false, &chained), mipmapped);
  EXPECT_TRUE(chained);
}

// One picture per element from a hand-set parameter table, 8-bit On Black.
// Set LV_UPDATE_GOLDEN=1 to write them anew after an intended change.
TEST_F(ShapeTest, ElementsMatchTheirGoldenImages) {
  for (const shape_flares::Variant& variant : shape_flares::GoldenVariants()) {
    SCOPED_TRACE(variant.name);
    Flare flare;
    variant.build(&flare);
    OutputBuffer out(160, 90, 8);
    out.Fill(255, 0);
    ASSERT_EQ(Begin(out), 0);
    shape_flares::InstallPicture(&r);
    Render(flare, {0.3f, 0.35f}, 100.0f, LightColor{255, 255, 220, 170});
    ASSERT_EQ(FinishFrame(&r), 0);
    const GoldenComparison golden = CompareWithGolden(out, "render_" + variant.file + "_160x90.png");
    if (golden.written) continue;
    ASSERT_TRUE(golden.read);
    // Processors differ in their approximate reciprocal square root and C
    // libraries in the last bits of sin, atan2 and pow: a step or two.
    EXPECT_EQ(golden.alphaMismatches, 0);
    EXPECT_LE(golden.worst, 2);
    EXPECT_GT(golden.lit, 30) << "the golden image should show the element";
  }
}

}  // namespace

// The four-pixel loop of a plain disc and one virtual call per pixel give
// the same image to the bit, for runs of every length.
TEST_F(RenderTest, CircleRunLoopMatchesPixelByPixelShading) {
  OutputBuffer out(37, 23, 32);
  ASSERT_EQ(Begin(out), 0);
  ShapeState disc{};
  disc.edgeSmooth = 0.3f;
  disc.brightness = 1.7f;
  disc.color1[0] = 1.0f, disc.color1[1] = 0.5f, disc.color1[2] = 0.25f;
  Render::CircleShader shader(&disc, false, 4.0f, 0.0f, 0.0f, 1.0f, 1.0f);
  const auto images = ShadeDirectAndVirtual(shader, {3.0f, 2.0f}, {-1.5f, -1.0f});
  EXPECT_EQ(images[0], images[1]);
  EXPECT_GT(*std::max_element(images[0].begin(), images[0].end()), 0.5f);
  r.cpu.flareDirty = {0, 0, 0, 0};
  ASSERT_EQ(FinishFrame(&r), 0);
}
