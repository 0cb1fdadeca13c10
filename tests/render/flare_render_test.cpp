// What all element drawing shares: per-flare values, visibility, placement,
// the matte box, colours, and the shared random generator.
#include <algorithm>
#include <cmath>

#include "engine/render/color_space.h"
#include "engine/render/element_params.h"
#include "engine/render/element_state.h"
#include "engine/render/random.h"
#include "tests/render/render_fixture.h"

namespace {

// Opens a 64 × 32 8-bit frame before each test, so a test can Render at once. Tests that need
// another mode or colour mode call Begin again.
class FlareTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_EQ(Begin(out_), 0);
  }
  OutputBuffer out_{64, 32, 8};
};

// The argument is the light's brightness percent, and global is the flare's Brightness parameter.
// The cases fit a curve where 50% stays linear (0.5), values above 100% grow by 0.7 per 100% (200
// gives 1.7), and the global value scales the result by 1 + global/100: 300% at +100 gives 2.4 × 2
// = 4.8, and -100 gives 0.
TEST_F(FlareTest, FlareBrightnessShapesStrongLights) {
  const struct {
    float argument, global, expected;
  } cases[] = {{200, 0, 1.7f}, {50, 0, 0.5f}, {100, -100, 0.0f}, {300, 100, 4.8f}};
  for (const auto& c : cases) {
    Flare flare;
    SetFloat(&flare, pid::kBrightness, c.global);
    Render(flare, {0.5f, 0.5f}, c.argument);
    EXPECT_NEAR(r.flare.brightness, c.expected, 1e-6f) << c.argument << "% with global " << c.global;
  }
}

// In Tint mode, strength is 0 for a white light and 1 for a saturated red or for black. Multiply
// mode leaves strength at 0 even for red. The finiteness check covers the black light, whose
// colour could otherwise come from a division by zero.
TEST_F(FlareTest, LightColourSetsColorizeStrengthByMode) {
  const struct {
    int32_t colorMode;
    LightColor light;
    float expected;
  } cases[] = {{kColorTint, {0, 255, 255, 255}, 0.0f},
               {kColorTint, {0, 255, 0, 0}, 1.0f},
               {kColorTint, {0, 0, 0, 0}, 1.0f},
               {kColorMultiply, {0, 255, 0, 0}, 0.0f}};
  for (const auto& c : cases) {
    ASSERT_EQ(Begin(out_, kOnBlack, 3, 1.0f, c.colorMode), 0);
    Render(Flare(), {0.5f, 0.5f}, 100.0f, c.light);
    EXPECT_FLOAT_EQ(r.flare.colorizeAmount, c.expected);
    EXPECT_TRUE(std::isfinite(r.flare.color[0]) && std::isfinite(r.flare.color[1]) && std::isfinite(r.flare.color[2]));
  }
}

// In Multiply mode, each element colour is multiplied by the light's channels over 255: a light of
// (255, 51, 0) scales by (1, 0.2, 0). White colour 1 becomes (1, 0.2, 0), and colour 2 of 128/255
// grey becomes 128/255 × 0.2 in green. Colour source 3 sets the two-colour gradient spectrum mode
// 2.
TEST_F(FlareTest, MultiplyModeTintsElementColoursByTheLight) {
  ASSERT_EQ(Begin(out_, kOnBlack, 3, 1.0f, kColorMultiply), 0);
  Flare flare;
  FlareElement* glow = AddElement(&flare, kElementGlow);
  SetChoice(glow, pid::kColorSource, 3);
  SetColor(glow, pid::kColor, 0xFFFFFF);
  SetColor(glow, pid::kColor2, 0x808080);
  Render(flare, {0.5f, 0.5f}, 100.0f, LightColor{0, 255, 51, 0});
  ElementState state{};
  // ComputeElementState reads the flare values that Render left in r.flare, so it must run after
  // Render.
  ComputeElementState(&r, glow, &state);
  EXPECT_FLOAT_EQ(state.color1[0], 1.0f);
  EXPECT_FLOAT_EQ(state.color1[1], 0.2f);
  EXPECT_FLOAT_EQ(state.color1[2], 0.0f);
  EXPECT_FLOAT_EQ(state.color2[1], 128.0f / 255.0f * 0.2f);
  EXPECT_EQ(state.spectrumMode, 2);
}

// Even with no elements, each Render appends its light's position and shaped brightness (200%
// gives 1.7, as in the brightness test). The frame keeps red at 0 and the fourth float at 1
// everywhere.
TEST_F(FlareTest, EmptyStackRecordsTheLightAndDrawsNothing) {
  Flare flare;
  Render(flare, {0.25f, 0.75f}, 200.0f);
  Render(flare, {0.5f, 0.5f});
  ASSERT_EQ(r.frame.lightPositions.size(), 2u);
  EXPECT_EQ(r.frame.lightPositions[0].x, 0.25f);
  EXPECT_EQ(r.frame.lightPositions[0].y, 0.75f);
  EXPECT_FLOAT_EQ(r.frame.lightBrightness[0], 1.7f);
  for (uint32_t i = 0; i < r.frame.pixelCount; ++i) {
    ASSERT_EQ(r.cpu.frameBuffer[i * 4], 0.0f);
    ASSERT_EQ(r.cpu.frameBuffer[i * 4 + 3], 1.0f);
  }
}

// Two glows, one left and one right of the light, under each combination of
// hidden and solo on the left one.
TEST_F(FlareTest, SoloAndHiddenDecideWhichElementsDraw) {
  const struct {
    uint8_t hidden, solo;
    bool leftDraws, rightDraws;
  } cases[] = {{0, 0, true, true}, {1, 0, false, true}, {1, 1, true, false}, {0, 1, true, false}};
  for (const auto& c : cases) {
    Flare flare;
    FlareElement* left = AddElement(&flare, kElementGlow);
    FlareElement* right = AddElement(&flare, kElementGlow);
    SetPoint(left, pid::kOffset, -30.0f, 0.0f);
    SetPoint(right, pid::kOffset, 30.0f, 0.0f);
    for (FlareElement* e : {left, right}) SetFloat(e, pid::kScale, 2.0f);
    left->hidden = c.hidden;
    left->solo = c.solo;
    // Begin is repeated for each case so the previous case's drawing is cleared from the frame
    // buffer.
    ASSERT_EQ(Begin(out_), 0);
    Render(flare);
    EXPECT_EQ(FramePixel(13, 16)[0] > 0.0f, c.leftDraws) << "hidden " << +c.hidden << ", solo " << +c.solo;
    EXPECT_EQ(FramePixel(51, 16)[0] > 0.0f, c.rightDraws) << "hidden " << +c.hidden << ", solo " << +c.solo;
  }
}

// Lens scale percents are inverted, so 200 gives 0.5 and 50 gives 2. An axis at 0 stays 0 rather
// than being divided into.
TEST_F(FlareTest, LensScaleIsInvertedUnlessAnAxisIsZero) {
  const struct { float x, y, expectedX, expectedY; } cases[] = {{0, 100, 0, 1}, {200, 50, 0.5f, 2}, {100, 0, 1, 0}};
  for (const auto& c : cases) {
    Flare flare;
    SetPoint(&flare, pid::kScale, c.x, c.y);
    Render(flare);
    EXPECT_FLOAT_EQ(r.flare.lensScale.x, c.expectedX);
    EXPECT_FLOAT_EQ(r.flare.lensScale.y, c.expectedY);
  }
}

// Light (0.2, 0.3), centre (0.6, 0.5), buffer origin at (0.1, -0.1).
TEST_F(FlareTest, ElementsArePlacedOnTheFlareAxis) {
  const struct {
    const char* what;
    int32_t translation;
    float distanceX, distanceY;
    float x, y;
  } cases[] = {
      {"None with no distance sits on the centre", 3, 70, 0, 0.5f, 0.6f},
      {"Free at distance 0 sits on the light", 0, 0, 80, 0.1f, 0.4f},
      {"Free at distance 100 sits on the centre", 0, 100, 0, 0.5f, 0.6f},
      {"Horizontal keeps the light's row", 1, 50, 0, 0.3f, 0.4f},
      {"Vertical keeps the light's column", 2, 50, 0, 0.1f, 0.5f},
      {"a second distance moves along the axis", 3, 0, -50, 0.3f, 0.5f},
      {"an unknown translation places like Free", 9, 50, 0, 0.3f, 0.5f},
  };
  r.frame.originOffset = {0.1f, -0.1f};
  for (const auto& c : cases) {
    Flare flare;
    FlareElement* glow = AddElement(&flare, kElementGlow);
    SetChoice(glow, pid::kTranslation, c.translation);
    SetPoint(glow, pid::kDistance, c.distanceX, c.distanceY);
    // At places the light. The centre is overwritten afterwards so each case measures along the
    // same axis.
    PlacedFlare placed = At({0.2f, 0.3f});
    placed.center = {0.6f, 0.5f};
    RenderFlare(&r, &flare, placed);
    ElementState state{};
    ComputeElementState(&r, glow, &state);
    const Float2 p = ElementPosition(&r, state);
    EXPECT_NEAR(p.x, c.x, 1e-6f) << c.what;
    EXPECT_NEAR(p.y, c.y, 1e-6f) << c.what;
  }
}

// Light x values are in layer widths, with y fixed at 0.5. The box cases fit a fade that runs
// linearly from 1.0 out to 1.25 when fade is 50%, which gives 0.5 at 1.125. A start of 25% keeps
// 1.1 inside and puts 1.2 outside. The tolerance allows for rounding in the fade.
TEST_F(FlareTest, MatteBoxFadesByWhereTheLightIs) {
  const struct {
    const char* what;
    int32_t shape;
    float start, fade;  // percent
    float lightX;
    float expected;
  } cases[] = {
      {"no shape passes everything", 0, 0, 0, 9.0f, 1.0f},
      {"box without fade: inside the enlarged frame", 1, 25, 0, 1.1f, 1.0f},
      {"box without fade: just outside", 1, 25, 0, 1.2f, 0.0f},
      {"box fading halfway", 1, 0, 50, 1.125f, 0.5f},
      {"box faded out", 1, 0, 50, 1.3f, 0.0f},
      {"ellipse without fade: inside its radius", 2, 0, 0, 1.2f, 1.0f},
      {"ellipse without fade: outside", 2, 0, 0, 1.25f, 0.0f},
      {"unknown shape passes nothing", 5, 0, 0, 0.5f, 0.0f},
  };
  for (const auto& c : cases) {
    Flare flare;
    SetChoice(&flare, pid::kMatteShape, c.shape);
    SetFloat(&flare, pid::kMatteStartRange, c.start);
    SetFloat(&flare, pid::kMatteFadeAmount, c.fade);
    Render(flare, {c.lightX, 0.5f});
    EXPECT_NEAR(MatteFade(&r, 0.0f), c.expected, 2e-3f) << c.what;
  }
}

// What ComputeElementState (and the placement it feeds) makes of the flare's
// placement and the element's switches, on a 64 x 32 layer (layer aspect
// 0.5) with the light at (0.2, 0.3) and the centre at (0.6, 0.5).
TEST_F(FlareTest, ElementStateFollowsThePlacementAndTheElementsSwitches) {
  struct In {
    float globalScale = 100, scale = 100, perspective = 1;
    bool ignoreScale = false, ignorePerspective = false;
    float elementAspect = 1, globalAspect = 1;
    float brightness = 100;
    bool ignoreBrightness = false;
    float gradientOffsetDegrees = 0;
    float offsetBlend = 0;
    bool scaleOffsetSwitch = false;
    int32_t translation = 0;
    ParamXY custom = {100, 100};
    float distance = 0;
    float globalSeed = 5000;
    int32_t seedOffset = 0;
  };
  struct Out {
    // A default aspect of 0.5 is the layer's 32/64. A default gradient offset of 1/12 is the fixed
    // shift that is added to the degrees over 360.
    float uniformScale = 1, aspect = 0.5f, brightness = 1, gradientOffset = 1.0f / 12, offsetScale = 1;
    Float2 position = {0.2f, 0.3f};
    int32_t seed = 5000;
  };
  const struct {
    const char* what;
    void (*in)(In&);
    void (*out)(Out&);
  } cases[] = {
      {"nominal", [](In&) {}, [](Out&) {}},
      {"global scale x scale x perspective", [](In& i) { i.globalScale = 50, i.scale = 200, i.perspective = 0.5f; },
       [](Out& o) { o.uniformScale = 0.5f; }},
      {"Ignore Global Scale drops the placement's scale",
       [](In& i) { i.globalScale = 50, i.scale = 200, i.perspective = 0.5f, i.ignoreScale = true; },
       [](Out& o) { o.uniformScale = 0.25f; }},
      {"Ignore 3D Perspective drops the perspective",
       [](In& i) { i.globalScale = 50, i.scale = 200, i.perspective = 0.5f, i.ignorePerspective = true; },
       [](Out& o) { o.uniformScale = 1.0f; }},
      {"aspect: element x layer x global", [](In& i) { i.elementAspect = 2, i.globalAspect = 3; },
       [](Out& o) { o.aspect = 3.0f; }},
      {"strong lights are shaped", [](In& i) { i.brightness = 300; }, [](Out& o) { o.brightness = 2.4f; }},
      {"Ignore Global Brightness", [](In& i) { i.brightness = 300, i.ignoreBrightness = true; },
       [](Out& o) { o.brightness = 1.0f; }},
      {"gradient offset: degrees / 360 + 1/12", [](In& i) { i.gradientOffsetDegrees = 90; },
       [](Out& o) { o.gradientOffset = 0.25f + 1.0f / 12; }},
      {"offsets follow the scale by the blend", [](In& i) { i.offsetBlend = 0.5f, i.scale = 200; },
       [](Out& o) { o.offsetScale = 1.5f, o.uniformScale = 2.0f; }},
      {"Scale Offset switch: offsets follow fully",
       [](In& i) { i.scaleOffsetSwitch = true, i.scale = 200, i.globalScale = 50; },
       [](Out& o) { o.offsetScale = 1.0f, o.uniformScale = 1.0f; }},
      {"custom translation scales each axis of the distance",
       [](In& i) { i.translation = 4, i.custom = {50, 200}, i.distance = 100; },
       [](Out& o) { o.position = {0.4f, 0.7f}; }},
      {"seed: truncated global seed plus the placement's offset",
       [](In& i) { i.globalSeed = 1234.9f, i.seedOffset = 324; }, [](Out& o) { o.seed = 1558; }},
  };
  for (const auto& c : cases) {
    In in;
    c.in(in);
    Out want;
    c.out(want);
    Flare flare;
    FlareElement* e = AddElement(&flare, kElementGlow);
    SetFloat(&flare, pid::kGlobalScale, in.globalScale);
    SetFloat(&flare, pid::kAspectRatio, in.globalAspect);
    SetFloat(&flare, pid::kSeed, in.globalSeed);
    SetCheck(&flare, pid::kScaleOffsetSwitch, in.scaleOffsetSwitch);
    SetCheck(e, pid::kIgnoreGlobalScale, in.ignoreScale);
    SetCheck(e, pid::kIgnorePerspective, in.ignorePerspective);
    SetCheck(e, pid::kIgnoreGlobalBrightness, in.ignoreBrightness);
    SetFloat(e, pid::kAspectRatio, in.elementAspect);
    SetFloat(e, pid::kGradientOffset, in.gradientOffsetDegrees);
    SetChoice(e, pid::kTranslation, in.translation);
    SetPoint(e, pid::kCustomTranslation, in.custom.x, in.custom.y);
    SetPoint(e, pid::kDistance, in.distance, 0);
    // The brightness percent goes into the placement, so the shaped value (300 gives 2.4) reaches
    // the element unless Ignore Global Brightness is set.
    PlacedFlare placed = At({0.2f, 0.3f}, in.brightness);
    placed.center = {0.6f, 0.5f};
    placed.scale = in.scale;
    placed.perspective = in.perspective;
    placed.offsetBlend = in.offsetBlend;
    placed.seedOffset = in.seedOffset;
    RenderFlare(&r, &flare, placed);

    ElementState state{};
    ComputeElementState(&r, e, &state);
    EXPECT_FLOAT_EQ(state.uniformScaleX, want.uniformScale) << c.what;
    EXPECT_FLOAT_EQ(state.uniformScaleY, want.uniformScale) << c.what;
    // With stretch left at 100%, the stretched x scale must equal the uniform scale.
    EXPECT_FLOAT_EQ(state.scaleX, want.uniformScale) << c.what << " (stretch 100%)";
    EXPECT_FLOAT_EQ(state.aspect, want.aspect) << c.what;
    EXPECT_FLOAT_EQ(state.brightness, want.brightness) << c.what;
    EXPECT_NEAR(state.gradientOffset, want.gradientOffset, 1e-6f) << c.what;
    EXPECT_FLOAT_EQ(state.offsetScale, want.offsetScale) << c.what;
    const Float2 p = ElementPosition(&r, state);
    EXPECT_NEAR(p.x, want.position.x, 1e-6f) << c.what;
    EXPECT_NEAR(p.y, want.position.y, 1e-6f) << c.what;
    EXPECT_EQ(r.flare.seed, want.seed) << c.what;
  }
}

// The colorize step, with the light colour and strength set directly: a
// flare pixel of lightness up to 0.5 is tinted towards colour x 2L, a
// brighter one towards colour x (1 - min(1, (L - 0.5) / 2)) + (L - 0.5); the
// frame gains the mix, keeps its fourth channel, and the flare is cleared.
TEST_F(FlareTest, ColorizeTintsByLightnessInBothBranches) {
  const float color[3] = {0.2f, 0.6f, 1.0f};
  const struct {
    const char* what;
    float amount;
    float flare[4];
  } cases[] = {
      {"dark pixel", 0.75f, {0.1f, 0.3f, 0.2f, 0.5f}},
      {"lightness exactly one half", 0.75f, {0.25f, 0.75f, 0.5f, 0.0f}},
      {"bright pixel", 0.75f, {1.5f, 0.9f, 0.7f, 0.0f}},
      {"very bright pixel", 1.0f, {4.0f, 3.0f, 2.5f, 0.0f}},
      {"no colorize adds the flare as it is", 0.0f, {1.5f, 0.9f, 0.7f, 0.25f}},
  };
  for (const auto& c : cases) {
    const int32_t x = 5, y = 7;
    // The flare buffer, like the frame buffer, holds four floats per pixel, and its rows are
    // bufferWidth pixels wide.
    float* flarePx = r.cpu.flareBuffer + (static_cast<size_t>(y) * r.frame.bufferWidth + x) * 4;
    const float* framePx = FramePixel(x, y);
    const float before[4] = {framePx[0], framePx[1], framePx[2], framePx[3]};
    std::copy(c.flare, c.flare + 4, flarePx);
    // Only the dirty rectangle is colorized, so it is set to the one test pixel.
    r.cpu.flareDirty = {x, y, x + 1, y + 1};
    std::copy(color, color + 3, r.flare.color);
    r.flare.colorizeAmount = c.amount;
    ColorizeFlare(&r);

    // Lightness is (max + min) / 2. In the cases, the dark pixel (0.2) and the exact half (0.5)
    // take the first branch. The bright pixel (1.1) takes the second branch with a colour weight
    // of 1 - 0.3. The very bright one (3.25) clamps the colour weight to 0, leaving a tint of 2.75
    // per channel.
    const float hi = std::max(std::max(c.flare[0], c.flare[1]), c.flare[2]);
    const float lo = std::min(std::min(c.flare[0], c.flare[1]), c.flare[2]);
    const float lum = (hi + lo) * 0.5f;
    for (int k = 0; k < 3; ++k) {
      const float tint = lum <= 0.5f ? color[k] * 2 * lum : color[k] * (1 - std::min(1.0f, (lum - 0.5f) / 2)) + (lum - 0.5f);
      const float mixed = c.amount > 0 ? c.flare[k] * (1 - c.amount) + tint * c.amount : c.flare[k];
      EXPECT_NEAR(framePx[k], before[k] + mixed, 1e-5f) << c.what << " channel " << k;
    }
    // When colorizing, the frame's fourth channel is left unchanged. With an amount of 0, the
    // flare's fourth channel is added as well.
    EXPECT_EQ(framePx[3], before[3] + (c.amount > 0 ? 0.0f : c.flare[3])) << c.what;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(flarePx[k], 0.0f) << c.what << ": the flare buffer is cleared";
  }
}

TEST(SpectrumColorTest, NegativeCoordinatesWrapLikePositiveOnes) {
  ElementState s{};
  s.spectrumMode = 1;
  s.gradientLoops = 1.0f;
  s.gradientOffset = 0.0f;
  for (float c : {-0.25f, -0.6f, -1.9f, -3.05f}) {
    const Float4 negative = SpectrumColor(c, s);
    const Float4 shifted = SpectrumColor(c + 4.0f, s);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(negative.v[k], shifted.v[k], 1e-5f) << "s = " << c << ", channel " << k;
  }
  EXPECT_GT(SpectrumColor(-0.6f, s).v[1], 0.5f) << "u = 0.4 lies in the green lobe";
}

// Mode 2 blends color1 into color2. At 0.25 the blend weight reaches 1, giving pure colour 2, and
// inverting the gradient flips this to pure colour 1.
TEST(SpectrumColorTest, GradientRunsBetweenTheTwoColours) {
  ElementState s{};
  s.spectrumMode = 2;
  s.gradientLoops = 1.0f;
  s.gradientOffset = 0.0f;
  s.color1[0] = 1.0f;
  s.color2[2] = 1.0f;
  const Float4 quarter = SpectrumColor(0.25f, s);  // sin = 1: t = 1, all colour 2
  EXPECT_NEAR(quarter.v[0], 0.0f, 1e-5f);
  EXPECT_NEAR(quarter.v[2], 1.0f, 1e-5f);
  s.invertGradient = 1;
  EXPECT_NEAR(SpectrumColor(0.25f, s).v[0], 1.0f, 1e-5f);
}

// Pure white converts to hue 240, lightness nudged to 1.001, and saturation near -1. Converting
// back still lands within 0.005 of white.
TEST(ColorSpaceTest, WhiteTakesTheLightnessNudge) {
  const Hsl white = RgbToHsl({1, 1, 1});
  EXPECT_FLOAT_EQ(white.hue, 240.0f);
  EXPECT_NEAR(white.lightness, 1.001f, 1e-6f);
  EXPECT_NEAR(white.saturation, -1.0f, 1e-3f);
  const Rgb back = HslToRgb(white);
  EXPECT_NEAR(back.red, 1.0f, 0.005f);
  EXPECT_NEAR(back.green, 1.0f, 0.005f);
  EXPECT_NEAR(back.blue, 1.0f, 0.005f);
}

TEST(ColorSpaceTest, RoundTripStaysFiniteNearWhite) {
  // 0.998 and 1.0 make the nudged lightness exactly 1.
  const Hsl exact = RgbToHsl({0.998f, 0.998f, 1.0f});
  EXPECT_TRUE(std::isfinite(exact.saturation));
  // The float steps of 0.0005 accumulate rounding, so the loop bounds are approximate. The sweep
  // only needs to cover a dense grid near white.
  for (float a = 0.990f; a <= 1.0f; a += 0.0005f)
    for (float b = 0.990f; b <= 1.002f; b += 0.0005f) {
      const Hsl hsl = RgbToHsl({a, b, 1.0f});
      const Rgb back = HslToRgb(hsl);
      ASSERT_TRUE(std::isfinite(hsl.hue) && std::isfinite(hsl.saturation)) << a << ", " << b;
      ASSERT_TRUE(std::isfinite(back.red) && std::isfinite(back.green) && std::isfinite(back.blue)) << a << ", " << b;
    }
}

// Colours away from white and black must round-trip to within 1e-5.
TEST(ColorSpaceTest, SaturatedColoursRoundTrip) {
  const Rgb colours[] = {{1, 0, 0}, {0.2f, 0.6f, 0.4f}, {0.1f, 0.1f, 0.5f}, {0.9f, 0.7f, 0.2f}};
  for (const Rgb& c : colours) {
    const Rgb back = HslToRgb(RgbToHsl(c));
    EXPECT_NEAR(back.red, c.red, 1e-5f);
    EXPECT_NEAR(back.green, c.green, 1e-5f);
    EXPECT_NEAR(back.blue, c.blue, 1e-5f);
  }
}

// Seeding with 1 must give this fixed sequence, so draws that depend on the shared generator
// repeat from run to run.
TEST(SharedRandomTest, FollowsTheLinearCongruentialSequence) {
  SharedRandom random;
  random.Seed(1);
  EXPECT_EQ(random.Next(), 41);
  EXPECT_EQ(random.Next(), 18467);
  EXPECT_EQ(random.Next(), 6334);
}

}  // namespace
