// The CPU shaders' four-pixel span loops against their one-pixel Shade, and
// the lane helpers those loops use against the C library and SpectrumColor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/elements/circle.h"
#include "engine/elements/glow.h"
#include "engine/elements/hoop.h"
#include "engine/elements/polygon.h"
#include "engine/elements/shimmer_glint.h"
#include "engine/elements/sparkle.h"
#include "engine/elements/spike_ball.h"
#include "engine/elements/streak.h"
#include "engine/render/four_lanes.h"
#include "engine/render/power_table.h"

namespace {

float Lane(__m128 v, int k) {
  alignas(16) float f[4];
  _mm_store_ps(f, v);
  return f[k];
}

TEST(FourLanes, FloorSinAndArcTangentAgreeWithTheCLibrary) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> wide(-300.0f, 300.0f);
  std::vector<float> values = {0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.5f, -2.5f, 1e-30f, -1e-30f,
                               8388607.5f, -8388607.5f, 8388608.0f, -8388609.0f, 3e9f, -3e9f, 1e30f};
  for (int i = 0; i < 4000; ++i) values.push_back(wide(random));
  for (float v : values) {
    const __m128 x = _mm_set1_ps(v);
    EXPECT_EQ(Lane(lanes::Floor(x), 0), std::floor(v)) << v;
    if (std::fabs(v) <= 300.0f) {
      EXPECT_NEAR(Lane(lanes::Sin(x), 0), std::sin(v), 1e-6f) << v;
    }
  }
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(std::isnan(Lane(lanes::Floor(_mm_set1_ps(nan)), 0)));
  EXPECT_TRUE(std::isnan(Lane(lanes::Sin(_mm_set1_ps(nan)), 0)));
  EXPECT_TRUE(std::isnan(Lane(lanes::Sin(_mm_set1_ps(inf)), 0)));
  EXPECT_TRUE(std::isnan(Lane(lanes::AbsAtan2(_mm_set1_ps(nan), _mm_set1_ps(1.0f)), 0)));

  // The origin with either zero: pi where x is -0, as the C library.
  for (float y : {0.0f, -0.0f})
    for (float x : {0.0f, -0.0f})
      EXPECT_EQ(Lane(lanes::AbsAtan2(_mm_set1_ps(y), _mm_set1_ps(x)), 0),
                static_cast<float>(std::fabs(std::atan2(y, x))))
          << y << ", " << x;
  // Every quadrant, both axes and the origin.
  for (float y = -3.0f; y <= 3.0f; y += 0.125f)
    for (float x = -3.0f; x <= 3.0f; x += 0.125f)
      EXPECT_NEAR(Lane(lanes::AbsAtan2(_mm_set1_ps(y), _mm_set1_ps(x)), 0), std::fabs(std::atan2(y, x)), 2e-5f)
          << y << ", " << x;
  for (float t = 0.0f; t < 50.0f; t += 0.01f)
    EXPECT_NEAR(Lane(lanes::AtanOfRatio(_mm_set1_ps(t)), 0), AtanOfRatio(t), 1e-6f) << t;
}

TEST(FourLanes, SpectrumColoursAreSpectrumColor) {
  for (int32_t mode : {0, 1, 2})
    for (uint8_t invert : {0, 1})
      for (float loops : {1.0f, 2.5f, -0.7f}) {
        ElementState s{};
        s.spectrumMode = mode;
        s.invertGradient = invert;
        s.gradientLoops = loops;
        s.gradientOffset = 0.3f;
        const float c1[4] = {0.9f, 0.4f, 0.1f, 1}, c2[4] = {0.1f, 0.5f, 1.0f, 1};
        std::copy(c1, c1 + 4, s.color1);
        std::copy(c2, c2 + 4, s.color2);
        const lanes::Spectrum spectrum(s);
        for (float c = -3.0f; c <= 3.0f; c += 0.0137f) {
          __m128 rgb[3];
          spectrum.Color(_mm_set1_ps(c), rgb);
          const Float4 expected = SpectrumColor(c, s);
          for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(Lane(rgb[k], 0), expected.v[k], 2e-5f)
                << "mode " << mode << " invert " << int(invert) << " loops " << loops << " at " << c << " channel " << k;
        }
      }
}

// How a run of pixels is shaded: the shader's own four-pixel loop; Shade
// per pixel with the attributes stepped from pixel to pixel, as the
// rasteriser does for a shader without a loop of its own (or drawn through
// the PixelShader base); Shade at start + i x step, the formula of the
// loops that go through ShadeSpanFour.
enum class Path { kFour, kStepped, kAtIndex };

// One shader with its state, built fresh for every comparison. `follows` is
// the reference whose attributes its loop computes: start + i x step
// (ShadeSpanFour), or stepped from pixel to pixel (ShadeSpanByFour: the
// glow, the plain disc).
struct ShaderCase {
  std::string name;
  std::function<void(const RasterSpan&, Path)> shade;
  Path follows = Path::kAtIndex;
};

template <class Shader>
void Run(const Shader& shader, const RasterSpan& span, Path path) {
  switch (path) {
    case Path::kFour:
      shader.ShadeSpan(span);
      return;
    case Path::kStepped:
      ShadeSpanPerPixel(shader, span);
      return;
    case Path::kAtIndex:
      for (int32_t i = 0; i < span.count; ++i) {
        float a[4];
        for (int k = 0; k < 4; ++k) a[k] = span.attributes[k] + static_cast<float>(i) * span.step[k];
        shader.Shade(a, span.pixel + 4 * i);
      }
      return;
  }
}

void Colour(ElementState* s, int32_t mode) {
  s->spectrumMode = mode;
  s->gradientLoops = 1.5f;
  s->gradientOffset = 0.2f;
  const float c1[4] = {1.0f, 0.6f, 0.2f, 1}, c2[4] = {0.2f, 0.4f, 1.0f, 1};
  std::copy(c1, c1 + 4, s->color1);
  std::copy(c2, c2 + 4, s->color2);
}

std::vector<ShaderCase> ShaderCases() {
  std::vector<ShaderCase> cases;
  for (int32_t mode : {0, 1, 2}) {
    const std::string m = " colour mode " + std::to_string(mode);
    for (bool cut : {false, true}) {
      cases.push_back({"shimmer" + m + (cut ? " cut" : ""), [=](const RasterSpan& span, Path path) {
                         SpikeState s{};
                         Colour(&s, mode);
                         s.completion.softness = 0.3f;
                         Run(Render::SpikeShader(&s, 0.8f, cut ? 1.2f : 4.0f), span, path);
                       }});
      cases.push_back({"glint" + m + (cut ? " cut" : ""), [=](const RasterSpan& span, Path path) {
                         SpikeState s{};
                         Colour(&s, mode);
                         s.completion.softness = 0.05f;
                         Run(Render::GlintShader(&s, 0.8f, cut ? 0.5f : 4.0f), span, path);
                       }});
    }
    cases.push_back({"spike ball" + m, [=](const RasterSpan& span, Path path) {
                       SpikeBallState s{};
                       Colour(&s, mode);
                       Run(Render::SpikeBallShader(&s, 0.7f), span, path);
                     }});
    cases.push_back({"streak" + m, [=](const RasterSpan& span, Path path) {
                       StreakState s{};
                       Colour(&s, mode);
                       s.coreTerm = 0.9f;
                       s.feathering = 0.6f;
                       s.fanEnds = 4.0f;
                       Run(Render::StreakShader(&s, 1.3f), span, path);
                     }});
    cases.push_back({"sparkle" + m, [=](const RasterSpan& span, Path path) {
                       SparkleState s{};
                       Colour(&s, mode);
                       Run(Render::SparkleShader(&s, 0.9f), span, path);
                     }});
    for (bool continuous : {false, true}) {
      cases.push_back({"hoop" + m + (continuous ? " continuous" : " dashes"), [=](const RasterSpan& span, Path path) {
                         HoopState s{};
                         Colour(&s, mode);
                         s.continuous = continuous;
                         if (mode == 0)
                           Run(Render::HoopShader(&s, 0.6f), span, path);
                         else
                           Run(Render::HoopShaderSpectrum(&s, 0.6f), span, path);
                       }});
    }
    for (int32_t kind = 0; kind < 3; ++kind) {
      const char* kinds[] = {" plain", " outline", " outline cut"};
      cases.push_back({"iris" + m + kinds[kind], [=](const RasterSpan& span, Path path) {
                         ShapeState s{};
                         Colour(&s, mode);
                         s.edgeSmooth = 0.3f;
                         s.brightness = 0.9f;
                         s.borderThickness = 0.2f;
                         s.borderSmooth = 0.5f;
                         s.completionSoftness = 0.2f;
                         Run(Render::IrisShader(&s, kind > 0, kind == 2 ? 1.0f : 4.0f, 0.7f), span, path);
                       }});
      const char* rings[] = {" disc", " outline", " ring"};
      cases.push_back({"circle" + m + rings[kind],
                       [=](const RasterSpan& span, Path path) {
                         ShapeState s{};
                         Colour(&s, mode);
                         s.edgeSmooth = 0.2f;
                         s.brightness = 0.9f;
                         s.borderThickness = 0.25f;
                         s.borderSmooth = 0.4f;
                         s.ringThickness = kind == 2 ? 0.3f : 0.0f;
                         s.insideSmooth = 0.1f;
                         Run(Render::CircleShader(&s, kind == 1, 4.0f, 0.0f, 0.6f, 1.0f, 1.0f), span, path);
                       },
                       mode == 0 && kind == 0 ? Path::kStepped : Path::kAtIndex});
    }
    cases.push_back({"glow" + m,
                     [=](const RasterSpan& span, Path path) {
                       GlowState s{};
                       Colour(&s, mode);
                       s.inverseGamma = 1.6f;
                       Run(Render::GlowShader(&s, 0.4f), span, path);
                     },
                     Path::kStepped});
  }
  return cases;
}

// Whether a pixel value of the four-pixel loop is the reference's: NaN
// where it is NaN, the same infinity, otherwise near: within the lane
// functions' error where the reference computes the attributes as the loop
// does. Stepped from pixel to pixel the attributes gather rounding (a few
// units of the last place by the 13th pixel) that start + i x step does
// not, and a steep rim turns that into a little more; so does the
// processor's approximate reciprocal square root (12 bits; its steps lie
// where each processor model puts them), which one unit of the last place
// of its input can move by one of its own.
bool Agrees(float got, float want, bool sameAttributes) {
  if (std::isnan(want)) return std::isnan(got);
  if (std::isinf(want)) return got == want;
  const float tolerance = sameAttributes ? 1e-4f : 1e-3f;
  return std::fabs(got - want) <= tolerance * std::max(1.0f, std::fabs(want));
}

// Shades one run on pixels of `base` through the four-pixel loop and
// through `reference`; the run's pixels agree, and nothing outside the run
// or in the fourth channel changes. Returns whether the run lit anything.
bool CompareRun(const ShaderCase& c, RasterSpan span, Path reference, const std::vector<float>& base,
                const std::string& what) {
  constexpr int32_t kGuard = 4;
  std::vector<float> pixels[2] = {base, base};
  for (int path = 0; path < 2; ++path) {
    span.pixel = pixels[path].data() + 4 * kGuard;
    c.shade(span, path == 0 ? Path::kFour : reference);
  }
  for (size_t i = 0; i < base.size(); ++i) {
    const int32_t at = static_cast<int32_t>(i / 4) - kGuard;
    const bool inside = at >= 0 && at < span.count && i % 4 != 3;
    EXPECT_TRUE(inside ? Agrees(pixels[0][i], pixels[1][i], reference == c.follows)
                       : pixels[0][i] == base[i] && pixels[1][i] == base[i])
        << what << ": pixel " << at << " channel " << i % 4 << ", four-pixel loop " << pixels[0][i] << ", reference "
        << pixels[1][i] << (inside ? "" : " (outside the run or the fourth channel)");
    if (::testing::Test::HasFailure()) return false;
  }
  return pixels[1] != base;
}

std::string Describe(const RasterSpan& span) {
  std::string text = std::to_string(span.count) + " pixels from (";
  for (int k = 0; k < 4; ++k) text += (k ? ", " : "") + std::to_string(span.attributes[k]);
  text += ") by (";
  for (int k = 0; k < 4; ++k) text += (k ? ", " : "") + std::to_string(span.step[k]);
  return text + ")";
}

constexpr int32_t kMost = 13;  // runs of 1 to 13 pixels: whole groups of four and every remainder

// Runs over the shapes' attribute ranges: the span loop gives what Shade
// gives at the loop's own attributes, and what Shade gives with the
// attributes stepped pixel by pixel, and writes nothing outside the run.
TEST(SpanShading, FourPixelLoopsShadeAsShadeDoes) {
  BuildPowerTables();
  std::mt19937 random(11);
  std::uniform_real_distribution<float> start(-1.2f, 1.2f), step(-0.15f, 0.15f), base(0.0f, 0.5f);
  for (const ShaderCase& c : ShaderCases()) {
    SCOPED_TRACE(c.name);
    int32_t lit = 0;
    for (int trial = 0; trial < 300; ++trial) {
      RasterSpan span;
      span.count = 1 + trial % kMost;
      for (int k = 0; k < 4; ++k) {
        span.attributes[k] = k == 2 || k == 3 ? std::fabs(start(random)) : start(random);
        span.step[k] = step(random);
      }
      std::vector<float> pixels(4 * (kMost + 8));
      for (float& v : pixels) v = base(random);
      bool lights = false;
      for (Path reference : {Path::kAtIndex, Path::kStepped})
        lights = CompareRun(c, span, reference, pixels, "trial " + std::to_string(trial)) || lights;
      if (::testing::Test::HasFailure()) return;
      lit += lights;
    }
    EXPECT_GT(lit, 30) << "the case should light pixels in many runs";
  }
}

// Attributes and steps at the edges of the float range: NaN, both
// infinities, both zeros, beside ordinary values. The four-pixel loops
// shade as the stepped per-pixel path does, down to the sign of a zero
// (the first pixel's attributes are the run's own, not start + 0 x step),
// and NaN and infinities come out where they come out per pixel.
TEST(SpanShading, FourPixelLoopsMeetEdgeInputsAsThePerPixelPathDoes) {
  BuildPowerTables();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Finite values in eighths, so that stepping gathers no rounding and both
  // paths see the same attributes.
  const float starts[] = {nan, inf, -inf, 0.0f, -0.0f, 0.25f, -0.75f, 1.0f};
  const float steps[] = {0.0f, -0.0f, 0.125f, -0.25f, inf, -inf, nan};
  std::mt19937 random(5);
  std::uniform_int_distribution<size_t> pickStart(0, std::size(starts) - 1), pickStep(0, std::size(steps) - 1);
  std::uniform_real_distribution<float> base(0.0f, 0.5f);
  for (const ShaderCase& c : ShaderCases()) {
    SCOPED_TRACE(c.name);
    for (int trial = 0; trial < 400; ++trial) {
      RasterSpan span;
      span.count = 1 + trial % kMost;
      for (int k = 0; k < 4; ++k) {
        span.attributes[k] = starts[pickStart(random)];
        span.step[k] = trial % 3 == 0 ? 0.0f : steps[pickStep(random)];
      }
      std::vector<float> pixels(4 * (kMost + 8));
      for (float& v : pixels) v = base(random);
      CompareRun(c, span, Path::kStepped, pixels, "trial " + std::to_string(trial) + ", " + Describe(span));
      if (::testing::Test::HasFailure()) return;
    }
    // The fan's centre: both direction attributes zero, of either sign, as
    // the C library's arc tangent reads them (atan2(+-0, -0) is pi).
    for (float y : {0.0f, -0.0f})
      for (float x : {0.0f, -0.0f}) {
        RasterSpan span;
        span.count = 5;
        const float attributes[4] = {y, x, 0.5f, 0.5f}, step[4] = {0.0f, 0.0f, 0.01f, 0.01f};
        std::copy(attributes, attributes + 4, span.attributes);
        std::copy(step, step + 4, span.step);
        std::vector<float> pixels(4 * (kMost + 8), 0.1f);
        CompareRun(c, span, Path::kStepped, pixels, "the centre, " + Describe(span));
        if (::testing::Test::HasFailure()) return;
      }
  }
}

}  // namespace
