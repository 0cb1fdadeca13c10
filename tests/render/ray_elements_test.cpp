// Streak, Shimmer, Glint, Sparkle, Hoop and Spike Ball on the CPU path:
// determinism for a seed, the cases that decide their geometry, a value
// computed here from the formulas, range ends, and a golden image each.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>

#include "engine/render/element_params.h"
#include "tests/render/golden_image.h"
#include "tests/render/ray_element_cases.h"

namespace {

constexpr Float2 kLight = {0.3f, 0.35f};

class RayElementTest : public RenderTest {
 protected:
  // The frame's float sum after drawing `flare`; the frame is closed.
  std::vector<float> Image(const Flare& flare, Float2 light = kLight, float evolution = 0, int32_t seedOffset = 0) {
    FrameRequest request = RequestFor(out_);
    request.evolutionDegrees = evolution;
    EXPECT_EQ(BeginFrame(&r, request), 0);
    PlacedFlare placed = At(light);
    placed.seedOffset = seedOffset;
    RenderFlare(&r, &flare, placed);
    std::vector<float> image(r.cpu.frameBuffer, r.cpu.frameBuffer + r.frame.pixelCount * 4);
    EXPECT_EQ(FinishFrame(&r), 0);
    // The fourth channel holds the background; only colour counts.
    for (size_t i = 3; i < image.size(); i += 4) image[i] = 0;
    return image;
  }
  static double Sum(const std::vector<float>& image) { return std::accumulate(image.begin(), image.end(), 0.0); }
  const float* At(const std::vector<float>& image, int32_t x, int32_t y) const {
    return &image[(static_cast<size_t>(y) * out_.width + x) * 4];
  }
  using RenderTest::At;

  OutputBuffer out_{96, 54, 32};
};

FlareElement* Single(Flare* flare, int32_t type) {
  ClearElements(flare);
  return AddElement(flare, type);
}

// The random-driven elements draw the same for a seed, twice, and
// differently for another element seed or another flare seed.
TEST_F(RayElementTest, RandomElementsRepeatForASeedAndChangeWithIt) {
  for (const RayElementCase& c : RayElementCases()) {
    SCOPED_TRACE(c.name);
    Flare flare;
    BuildRayElement(&flare, c);
    FlareElement* e = flare.elements[0].get();
    if (c.type == kElementHoop) SetFloat(e, pid::kDetail, 100.0f);
    const std::vector<float> first = Image(flare);
    EXPECT_GT(Sum(first), 0.0);
    EXPECT_EQ(Image(flare), first);
    EXPECT_NE(Image(flare, kLight, 0, 1), first) << "flare seed";
    SetFloat(e, pid::kSeed, 1234.0f);
    EXPECT_NE(Image(flare), first) << "element seed";
  }
}

// Animated lengths and brightness move with the evolution, unless "Amount"
// is 0 or "Enable" is off.
TEST_F(RayElementTest, AnimationMovesTheRandomValuesOnlyWhenItMay) {
  for (const RayElementCase& c : RayElementCases()) {
    if (c.type == kElementStreak) continue;  // no animation
    SCOPED_TRACE(c.name);
    Flare flare;
    BuildRayElement(&flare, c);
    FlareElement* e = flare.elements[0].get();
    if (c.type == kElementHoop) SetFloat(e, pid::kDetail, 100.0f);
    SetFloat(e, pid::kAnimationAmount, 100.0f);
    EXPECT_NE(Image(flare, kLight, 0), Image(flare, kLight, 90)) << "animated";
    SetFloat(e, pid::kAnimationAmount, 0.0f);
    EXPECT_EQ(Image(flare, kLight, 0), Image(flare, kLight, 90)) << "Amount 0";
    SetFloat(e, pid::kAnimationAmount, 100.0f);
    SetCheck(e, pid::kAnimationEnable, false);
    EXPECT_EQ(Image(flare, kLight, 0), Image(flare, kLight, 90)) << "Enable off";
  }
}

// A part of the layer renders the pixels of the whole, also for elements
// that turn towards the light they sit on.
TEST_F(RayElementTest, APartOfTheLayerRendersThePixelsOfTheWhole) {
  for (const RayElementCase& c : RayElementCases()) {
    SCOPED_TRACE(c.name);
    Flare flare;
    BuildRayElement(&flare, c);
    if (HasParam(flare.elements[0].get(), pid::kAutoRotate)) SetChoice(flare.elements[0].get(), pid::kAutoRotate, 1);
    const std::vector<float> whole = Image(flare);
    OutputBuffer part(40, 30, 32);
    FrameRequest request = RequestFor(part);
    request.layerWidth = out_.width;
    request.layerHeight = out_.height;
    request.originOffset = {17.0f / out_.width, 11.0f / out_.height};
    ASSERT_EQ(BeginFrame(&r, request), 0);
    RenderFlare(&r, &flare, At(kLight));
    float worst = 0;
    for (int32_t y = 0; y < part.height; ++y)
      for (int32_t x = 0; x < part.width; ++x)
        for (int k = 0; k < 3; ++k)
          worst = std::max(worst, std::fabs(FramePixel(x, y)[k] - At(whole, x + 17, y + 11)[k]));
    ASSERT_EQ(FinishFrame(&r), 0);
    // Where the part starts is a fraction held in single precision.
    EXPECT_LE(worst, 2e-3f);
  }
}

// Every range end of every parameter draws a finite image (or nothing).
TEST_F(RayElementTest, RangeEndsDrawFiniteImages) {
  for (const RayElementCase& c : RayElementCases()) {
    Flare flare;
    BuildRayElement(&flare, c);
    ForEachRangeEnd(flare.elements[0].get(), [&](const std::string& what) {
      const std::vector<float> image = Image(flare);
      const bool finite = std::all_of(image.begin(), image.end(), [](float v) { return std::isfinite(v); });
      EXPECT_TRUE(finite) << c.name << ", " << what;
    });
  }
}

// On its axis (symmetry 100 %, fan ends 0 %, one copy, no rotation) the
// streak's value is
// (1 / (10 |u| + core) - 0.09) x brightness with u = 1.42 x / length, x
// the distance from the element in layer heights, until the soft floor.
TEST_F(RayElementTest, StreakFollowsItsFalloffAlongItsAxis) {
  Flare flare;
  FlareElement* e = Single(&flare, kElementStreak);
  SetFloat(e, pid::kLength, 2.0f);  // length 0.24
  SetFloat(e, pid::kFanEnds, 0.0f);
  SetChoice(e, pid::kColorSource, 1);
  SetColor(e, pid::kColor, 0xFFFFFF);
  const std::vector<float> image = Image(flare, {0.5f, 0.5f});
  const float core = 90.0f / ParamFloat(e, pid::kCoreIntensity);
  const float brightness = ParamFloat(e, pid::kBrightness) / 100.0f;
  for (int32_t i = 0; i <= 12; ++i) {
    const float u = 1.42f * (static_cast<float>(i) / out_.height) / 0.24f;
    float expected = (1.0f / (10.0f * u + core) - 0.09f) * brightness;
    if (expected < 0.06f) expected *= std::max(0.0f, 0.99f - std::pow((expected - 0.06f) / 0.06f, 2.0f));
    const float* p = At(image, out_.width / 2 + i, out_.height / 2);
    EXPECT_NEAR(p[0], expected, 2e-3f * std::max(expected, 0.1f)) << i << " pixels right of the element";
    EXPECT_EQ(p[0], p[2]) << "white";
  }
}

// The core term is 90 / "Core Intensity": at 0, the end of the range, the
// streak fades out completely instead of dividing by zero.
TEST_F(RayElementTest, StreakWithoutCoreIntensityDrawsNothing) {
  Flare flare;
  FlareElement* e = Single(&flare, kElementStreak);
  SetFloat(e, pid::kLength, 4.0f);
  SetFloat(e, pid::kCoreIntensity, 0.0f);
  EXPECT_EQ(Sum(Image(flare)), 0.0);
  SetFloat(e, pid::kCoreIntensity, 500.0f);
  EXPECT_GT(Sum(Image(flare)), 0.0);
}

// With one copy and no spacing the replicator angle changes nothing.
TEST_F(RayElementTest, OneStreakCopyIgnoresTheReplicatorAngle) {
  Flare flare;
  FlareElement* e = Single(&flare, kElementStreak);
  SetFloat(e, pid::kLength, 4.0f);
  SetFloat(e, pid::kRotation, 30.0f);
  const std::vector<float> base = Image(flare);
  SetFloat(e, pid::kReplicatorAngle, 77.0f);
  EXPECT_EQ(Image(flare), base);
  SetFloat(e, pid::kReplicatorCopies, 2.0f);
  EXPECT_NE(Image(flare), base);
}

// "Completion" 0 with no feathering hides every ray or speck; 360 cuts
// nothing, so the image is the one without a cut at all.
TEST_F(RayElementTest, CompletionCutsRaysAndSpecks) {
  for (int32_t type : {kElementShimmer, kElementGlint, kElementSparkle}) {
    SCOPED_TRACE(type);
    Flare flare;
    FlareElement* e = Single(&flare, type);
    SetFloat(e, pid::kScale, 60.0f);
    SetFloat(e, pid::kCompletionFeathering, 0.0f);
    const std::vector<float> whole = Image(flare);
    EXPECT_GT(Sum(whole), 0.0);
    SetFloat(e, pid::kCompletion, 180.0f);
    const double half = Sum(Image(flare));
    EXPECT_LT(half, 0.75 * Sum(whole));
    EXPECT_GT(half, 0.25 * Sum(whole));
    SetFloat(e, pid::kCompletion, 0.0f);
    EXPECT_EQ(Sum(Image(flare)), 0.0);
  }
}

// The hoop needs a light away from the centre; the completion fades it from
// the element's own position, keeping the far side longest.
TEST_F(RayElementTest, HoopFollowsTheLightAndItsCompletion) {
  Flare flare;
  FlareElement* e = Single(&flare, kElementHoop);
  SetFloat(e, pid::kScale, 150.0f);
  EXPECT_EQ(Sum(Image(flare, {0.5f, 0.5f})), 0.0) << "light on the centre";
  double previous = 0;
  for (float completion : {0.0f, 130.0f, 250.0f, 360.0f}) {
    SetFloat(e, pid::kCompletion, completion);
    const double sum = Sum(Image(flare));
    EXPECT_GT(sum, previous) << "completion " << completion;
    previous = sum;
  }
}

// Plain colour paints every band and dash pixel in the colour; spectrum
// colouring runs through hues along the rays and along the dashes.
TEST_F(RayElementTest, HoopColoursBandsAndDashesAlongTheirLength) {
  for (bool continuous : {true, false}) {
    for (int32_t source : {1, 2}) {
      SCOPED_TRACE(std::string(continuous ? "band" : "dashes") + (source == 1 ? ", plain" : ", spectrum"));
      Flare flare;
      FlareElement* e = Single(&flare, kElementHoop);
      SetFloat(e, pid::kScale, 150.0f);
      SetCheck(e, pid::kContinuous, continuous);
      SetFloat(e, pid::kLineThickness, 400.0f);
      SetChoice(e, pid::kColorSource, source);
      SetColor(e, pid::kColor, 0xFFFFFF);
      const std::vector<float> image = Image(flare);
      int lit = 0, grey = 0;
      for (size_t i = 0; i < image.size(); i += 4) {
        if (image[i] + image[i + 1] + image[i + 2] <= 0.0f) continue;
        ++lit;
        grey += image[i] == image[i + 1] && image[i + 1] == image[i + 2];
      }
      EXPECT_GT(lit, 40);
      if (source == 1) {
        EXPECT_EQ(grey, lit);
      } else {
        EXPECT_LT(grey, lit / 4);
      }
    }
  }
}

// One spike along +y from the element: both of its triangles are filled, so
// the spike is mirror-symmetric about its axis, and on the axis its value is
// (1 - x) x brightness / (5 x + 0.25), x the distance over the spike's
// length.
TEST_F(RayElementTest, SpikeBallSpikeIsWholeAndFollowsItsFalloff) {
  Flare flare;
  FlareElement* e = Single(&flare, kElementSpikeBall);
  SetFloat(e, pid::kComplexity, 1.0f);
  for (int32_t id : {pid::kLengthRandom, pid::kThicknessRandom, pid::kBrightnessRandom, pid::kSpacingRandom})
    SetFloat(e, id, 0.0f);
  SetFloat(e, pid::kScale, 100.0f);  // scale 0.3
  SetFloat(e, pid::kLength, 20.0f);  // length 0.6: 0.18 layer heights
  SetChoice(e, pid::kColorSource, 1);
  SetColor(e, pid::kColor, 0xFFFFFF);
  const std::vector<float> image = Image(flare, {0.5f, 0.5f});
  const int32_t cx = out_.width / 2, cy = out_.height / 2;
  int lit = 0;
  for (int32_t y = 0; y < out_.height; ++y)
    for (int32_t dx = 1; cx + dx < out_.width; ++dx) {
      const float left = At(image, cx - dx, y)[0], right = At(image, cx + dx, y)[0];
      lit += left > 0;
      EXPECT_NEAR(left, right, 1e-3f + 1e-3f * right) << dx << "," << y;
    }
  EXPECT_GT(lit, 10);
  const float reach = 0.18f * out_.height;
  const float b = ParamFloat(e, pid::kBrightness) * 0.008f;
  for (int32_t i = 1; i < reach; ++i) {
    const float x = i / reach;
    const float expected = (1.0f - x) * b / (5.0f * x + 0.25f);
    EXPECT_NEAR(At(image, cx, cy + i)[0], expected, 2e-3f * std::max(expected, 0.1f)) << i << " below";
    EXPECT_EQ(At(image, cx, cy - i)[0], 0.0f) << "nothing behind the element";
  }
}

// One golden image per case, 8-bit On Black.
TEST_F(RayElementTest, EachCaseMatchesItsGoldenImage) {
  for (const RayElementCase& c : RayElementCases()) {
    SCOPED_TRACE(c.name);
    Flare flare;
    BuildRayElement(&flare, c);
    OutputBuffer out(160, 90, 8);
    out.Fill(255, 0);
    ASSERT_EQ(Begin(out), 0);
    Render(flare, kLight);
    ASSERT_EQ(FinishFrame(&r), 0);
    const GoldenComparison g = CompareWithGolden(out, std::string("render_") + c.name + "_160x90.png");
    if (g.written) continue;
    ASSERT_TRUE(g.read);
    EXPECT_EQ(g.alphaMismatches, 0);
    // Processors differ in the last bits of their approximate reciprocal
    // square roots and C libraries in those of sin, atan2 and log.
    EXPECT_LE(g.worst, 2);
    EXPECT_GT(g.lit, 200) << "the golden image should show the element";
  }
}

}  // namespace
