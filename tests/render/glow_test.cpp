// The Glow element on the CPU path, and a golden image that guards the
// shared drawing code against silent drift.
#include "engine/elements/glow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/png_io.h"
#include "engine/render/element_params.h"
#include "tests/render/golden_image.h"
#include "tests/render/render_fixture.h"

namespace {

FlareElement* AddGlow(Flare* flare, float scale = 20.0f) {
  FlareElement* glow = AddElement(flare, kElementGlow);
  SetFloat(glow, pid::kScale, scale);
  return glow;
}

class GlowTest : public RenderTest {
 protected:
  // Renders `flare` into a fresh float frame and returns the summed red,
  // green and blue of the frame's pixels.
  double RenderSum(const Flare& flare, Float2 light = {0.5f, 0.5f}) {
    EXPECT_EQ(Begin(out_), 0);
    Render(flare, light);
    double sum = 0;
    for (int32_t y = 0; y < out_.height; ++y)
      for (int32_t x = 0; x < out_.width; ++x)
        for (int c = 0; c < 3; ++c) sum += FramePixel(x, y)[c];
    return sum;
  }
  // The frame as floats, then closes it.
  std::vector<float> RenderImage(const Flare& flare) {
    RenderSum(flare);
    std::vector<float> image(r.cpu.frameBuffer, r.cpu.frameBuffer + r.frame.pixelCount * 4);
    FinishFrame(&r);
    return image;
  }

  OutputBuffer out_{48, 32, 32};
};

TEST_F(GlowTest, GammaBelowOneTwentiethDrawsNothing) {
  const struct {
    float gamma;
    bool draws;
  } cases[] = {{0.04f, false}, {0.05f, true}, {1.0f, true}, {std::numeric_limits<float>::quiet_NaN(), false}};
  for (const auto& c : cases) {
    Flare flare;
    SetFloat(AddGlow(&flare), pid::kGamma, c.gamma);
    EXPECT_EQ(RenderSum(flare) > 0.0, c.draws) << "Gamma " << c.gamma;
    FinishFrame(&r);
  }
}

TEST_F(GlowTest, BlackColorDrawsNothingInAnyColorSource) {
  for (int32_t source : {1, 2, 3}) {
    Flare flare;
    FlareElement* glow = AddGlow(&flare);
    SetChoice(glow, pid::kColorSource, source);
    SetColor(glow, pid::kColor, 0);
    EXPECT_EQ(RenderSum(flare), 0.0) << "Color Source " << source;
    FinishFrame(&r);
  }
}

TEST_F(GlowTest, GlowOutsideTheBufferDrawsNothing) {
  Flare flare;
  AddGlow(&flare, 2.0f);
  EXPECT_EQ(RenderSum(flare, {4.0f, -3.0f}), 0.0);
}

TEST_F(GlowTest, LeavesTheFourthChannelAlone) {
  Flare flare;
  SetChoice(AddGlow(&flare, 60.0f), pid::kColorSource, 2);
  ASSERT_GT(RenderSum(flare), 0.0);
  for (uint32_t i = 0; i < r.frame.pixelCount; ++i) ASSERT_EQ(r.cpu.frameBuffer[i * 4 + 3], 1.0f);
}

// Below full brightness a glow keeps brightness 1 and shrinks by
// 0.7 a^2 + 0.3 a: at a = 0.5 it is the full-brightness glow at 0.325 of the
// size.
TEST_F(GlowTest, DimGlowShrinksInsteadOfDimming) {
  Flare dim, small;
  FlareElement* d = AddGlow(&dim, 24.0f);
  FlareElement* s = AddGlow(&small, 24.0f * 0.325f);
  for (FlareElement* e : {d, s}) {
    SetChoice(e, pid::kColorSource, 1);
    SetColor(e, pid::kColor, 0xFFFFFF);
  }
  SetFloat(d, pid::kBrightness, 62.5f);   // a = 0.5
  SetFloat(s, pid::kBrightness, 125.0f);  // a = 1
  const std::vector<float> a = RenderImage(dim), b = RenderImage(small);
  float peak = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    peak = std::max(peak, b[i]);
    ASSERT_NEAR(a[i], b[i], 1e-4f * std::max(1.0f, b[i])) << "float " << i;
  }
  EXPECT_GT(peak, 0.5f);
}

TEST_F(GlowTest, AutoRotateAtTheLightKeepsTheRotation) {
  Flare fixed, rotated;
  for (Flare* f : {&fixed, &rotated}) {
    FlareElement* glow = AddGlow(f, 30.0f);
    SetPoint(glow, pid::kStretch, 300.0f, 60.0f);
    SetFloat(glow, pid::kRotation, 20.0f);
  }
  SetChoice(rotated.elements[0].get(), pid::kAutoRotate, 1);
  EXPECT_EQ(RenderImage(fixed), RenderImage(rotated));
}

// The four-pixel loop of the glow and one virtual call per pixel give the
// same image to the bit, for spans of every length and both colourings.
TEST_F(RenderTest, GlowRunLoopMatchesPixelByPixelShading) {
  OutputBuffer out(37, 23, 32);
  ASSERT_EQ(Begin(out), 0);
  for (int32_t mode : {0, 1}) {
    GlowState glow{};
    glow.inverseGamma = 1.7f;
    glow.spectrumMode = mode;
    glow.gradientLoops = 0.6f;
    glow.color1[0] = 1.0f, glow.color1[1] = 0.5f, glow.color1[2] = 0.25f;
    Render::GlowShader shader(&glow, 1.3f);
    const auto images = ShadeDirectAndVirtual(shader, {7.0f, 5.0f}, {-3.0f, -2.5f});
    EXPECT_EQ(images[0], images[1]) << "spectrum mode " << mode;
    EXPECT_GT(*std::max_element(images[0].begin(), images[0].end()), 0.0f);
  }
  r.cpu.flareDirty = {0, 0, 0, 0};
  ASSERT_EQ(FinishFrame(&r), 0);
}

// Three glows (global colour, spectrum, gradient) under a tinted light, 8-bit
// On Black. Set LV_UPDATE_GOLDEN=1 to write the image anew after an intended
// change of the drawing.
TEST_F(RenderTest, GlowFlareMatchesGoldenImage) {
  Flare flare;
  FlareElement* plain = AddGlow(&flare, 25.0f);
  SetFloat(plain, pid::kGamma, 0.8f);
  FlareElement* spectrum = AddGlow(&flare, 12.0f);
  SetChoice(spectrum, pid::kColorSource, 2);
  SetPoint(spectrum, pid::kStretch, 160.0f, 70.0f);
  SetFloat(spectrum, pid::kRotation, 30.0f);
  SetPoint(spectrum, pid::kDistance, 140.0f, 0.0f);
  SetFloat(spectrum, pid::kGradientLoops, 3.0f);
  FlareElement* gradient = AddGlow(&flare, 8.0f);
  SetChoice(gradient, pid::kColorSource, 3);
  SetColor(gradient, pid::kColor, 0x2040FF);
  SetColor(gradient, pid::kColor2, 0xFF8000);
  SetPoint(gradient, pid::kDistance, -60.0f, 0.0f);
  SetFloat(gradient, pid::kGamma, 2.0f);
  SetChoice(gradient, pid::kAutoRotate, 2);
  SetPoint(gradient, pid::kStretch, 100.0f, 250.0f);

  OutputBuffer out(160, 90, 8);
  out.Fill(255, 0);
  ASSERT_EQ(Begin(out), 0);
  Render(flare, {0.3f, 0.35f}, 100.0f, LightColor{255, 255, 190, 90});
  ASSERT_EQ(FinishFrame(&r), 0);

  const GoldenComparison golden = CompareWithGolden(out, "render_glow_160x90.png");
  if (golden.written) GTEST_SKIP() << "golden image written";
  ASSERT_TRUE(golden.read);
  // Processors differ in their approximate reciprocal square root and C
  // libraries in their last bits of exp2 and log: a step or two of 8 bits.
  EXPECT_EQ(golden.alphaMismatches, 0);
  EXPECT_LE(golden.worst, 2);
  EXPECT_GT(golden.lit, 160 * 90 / 4) << "the golden image should show the glows";
}

}  // namespace

// The glow against its formula, computed here: a light on pixel (32, 32) of
// a 64 x 64 layer, "Gamma" 0.25, white, nominal brightness, so a = 1 and
//   value(d) = (1 / (d + 0.5))^4 - 0.005,   d = |glow coordinate|,
// where the glow coordinate of pixel (x, y) is ((x/64 - 0.5), (y/64 - 0.5))
// / (scale x 0.002) x 0.5. The centre holds 2^4 - 0.005; the value falls
// below zero at d = 0.005^(-1/4) - 0.5, and the drawing is clipped to the
// pixel box around that reach (its far edges truncated to whole pixels).
TEST_F(RenderTest, GlowFollowsItsFormulaFromTheCentreToTheCutOff) {
  OutputBuffer out(64, 64, 32);
  ASSERT_EQ(Begin(out), 0);
  Flare flare;
  FlareElement* glow = AddElement(&flare, kElementGlow);
  const float scale = 25.0f;
  SetFloat(glow, pid::kScale, scale);
  SetFloat(glow, pid::kGamma, 0.25f);
  SetChoice(glow, pid::kColorSource, 1);  // Custom
  SetColor(glow, pid::kColor, 0xFFFFFF);
  Render(flare, {0.5f, 0.5f});

  const double glowScale = scale * 0.002;
  const double cutOff = std::pow(0.005, -0.25) - 0.5;
  const double half = 2.0 * cutOff * glowScale;  // the reach in layer units
  const int32_t boxMin = int32_t((0.5 - half) * 64), boxMax = int32_t((0.5 + half) * 64);
  const auto inBox = [&](int32_t x, int32_t y) { return x >= boxMin && x < boxMax && y >= boxMin && y < boxMax; };
  const auto expected = [&](int32_t x, int32_t y) {
    const double gx = (x / 64.0 - 0.5) / glowScale * 0.5, gy = (y / 64.0 - 0.5) / glowScale * 0.5;
    const double d = std::sqrt(gx * gx + gy * gy);
    return std::pow(1.0 / (d + 0.5), 4.0) - 0.005;
  };
  EXPECT_NEAR(FramePixel(32, 32)[0], 16.0 - 0.005, 16.0 * 2e-3) << "centre";
  int lit = 0, dark = 0;
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const double v = expected(x, y);
      const float* p = FramePixel(x, y);
      const double gx = (x / 64.0 - 0.5) / glowScale * 0.5, gy = (y / 64.0 - 0.5) / glowScale * 0.5;
      const double d = std::sqrt(gx * gx + gy * gy);
      if (d > cutOff * 1.001 || !inBox(x, y)) {
        ++dark;
        EXPECT_EQ(p[0], 0.0f) << "beyond the reach at " << x << "," << y;
      } else if (d < cutOff * 0.999) {
        ++lit;
        // The tabled power is exact to a few parts in ten thousand.
        EXPECT_NEAR(p[0], v, std::max(v * 2e-3, 1e-5)) << x << "," << y;
        EXPECT_EQ(p[0], p[1]) << "white";
        EXPECT_EQ(p[0], p[2]) << "white";
      }
    }
  EXPECT_GT(lit, 100) << "the reach lies inside the layer";
  EXPECT_GT(dark, 100);
  EXPECT_EQ(FinishFrame(&r), 0);
}
