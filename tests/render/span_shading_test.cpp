// The CPU shaders' four-pixel span loops against their one-pixel Shade, and
// the lane helpers those loops use against the C library and SpectrumColor.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
    if (std::fabs(v) <= 300.0f) EXPECT_NEAR(Lane(lanes::Sin(x), 0), std::sin(v), 1e-6f) << v;
  }
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(std::isnan(Lane(lanes::Floor(_mm_set1_ps(nan)), 0)));
  EXPECT_TRUE(std::isnan(Lane(lanes::Sin(_mm_set1_ps(nan)), 0)));
  EXPECT_TRUE(std::isnan(Lane(lanes::Sin(_mm_set1_ps(inf)), 0)));
  EXPECT_TRUE(std::isnan(Lane(lanes::AbsAtan2(_mm_set1_ps(nan), _mm_set1_ps(1.0f)), 0)));

  // Every quadrant, both axes and the origin (where the C library gives 0).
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

// One shader with its state, built fresh for every comparison.
struct ShaderCase {
  std::string name;
  // Shades the span through ShadeSpan (four = true) or pixel by pixel.
  std::function<void(const RasterSpan&, bool four)> shade;
};

template <class Shader>
void Run(const Shader& shader, const RasterSpan& span, bool four) {
  if (four) {
    shader.ShadeSpan(span);
    return;
  }
  // The glow steps its attributes pixel by pixel, as ShadeSpanPerPixel does.
  if constexpr (std::is_same_v<Shader, Render::GlowShader>) {
    ShadeSpanPerPixel(shader, span);
    return;
  }
  // Shade at the attributes the four-pixel loop computes: start + i x step.
  for (int32_t i = 0; i < span.count; ++i) {
    float a[4];
    for (int k = 0; k < 4; ++k) a[k] = span.attributes[k] + static_cast<float>(i) * span.step[k];
    shader.Shade(a, span.pixel + 4 * i);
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
      cases.push_back({"shimmer" + m + (cut ? " cut" : ""), [=](const RasterSpan& span, bool four) {
                         SpikeState s{};
                         Colour(&s, mode);
                         s.completion.softness = 0.3f;
                         Run(Render::SpikeShader(&s, 0.8f, cut ? 1.2f : 4.0f), span, four);
                       }});
      cases.push_back({"glint" + m + (cut ? " cut" : ""), [=](const RasterSpan& span, bool four) {
                         SpikeState s{};
                         Colour(&s, mode);
                         s.completion.softness = 0.05f;
                         Run(Render::GlintShader(&s, 0.8f, cut ? 0.5f : 4.0f), span, four);
                       }});
    }
    cases.push_back({"spike ball" + m, [=](const RasterSpan& span, bool four) {
                       SpikeBallState s{};
                       Colour(&s, mode);
                       Run(Render::SpikeBallShader(&s, 0.7f), span, four);
                     }});
    cases.push_back({"streak" + m, [=](const RasterSpan& span, bool four) {
                       StreakState s{};
                       Colour(&s, mode);
                       s.coreTerm = 0.9f;
                       s.feathering = 0.6f;
                       s.fanEnds = 4.0f;
                       Run(Render::StreakShader(&s, 1.3f), span, four);
                     }});
    cases.push_back({"sparkle" + m, [=](const RasterSpan& span, bool four) {
                       SparkleState s{};
                       Colour(&s, mode);
                       Run(Render::SparkleShader(&s, 0.9f), span, four);
                     }});
    for (bool continuous : {false, true}) {
      cases.push_back({"hoop" + m + (continuous ? " continuous" : " dashes"), [=](const RasterSpan& span, bool four) {
                         HoopState s{};
                         Colour(&s, mode);
                         s.continuous = continuous;
                         if (mode == 0)
                           Run(Render::HoopShader(&s, 0.6f), span, four);
                         else
                           Run(Render::HoopShaderSpectrum(&s, 0.6f), span, four);
                       }});
    }
    for (int32_t kind = 0; kind < 3; ++kind) {
      const char* kinds[] = {" plain", " outline", " outline cut"};
      cases.push_back({"iris" + m + kinds[kind], [=](const RasterSpan& span, bool four) {
                         ShapeState s{};
                         Colour(&s, mode);
                         s.edgeSmooth = 0.3f;
                         s.brightness = 0.9f;
                         s.borderThickness = 0.2f;
                         s.borderSmooth = 0.5f;
                         s.completionSoftness = 0.2f;
                         Run(Render::IrisShader(&s, kind > 0, kind == 2 ? 1.0f : 4.0f, 0.7f), span, four);
                       }});
      const char* rings[] = {" disc", " outline", " ring"};
      cases.push_back({"circle" + m + rings[kind], [=](const RasterSpan& span, bool four) {
                         ShapeState s{};
                         Colour(&s, mode);
                         s.edgeSmooth = 0.2f;
                         s.brightness = 0.9f;
                         s.borderThickness = 0.25f;
                         s.borderSmooth = 0.4f;
                         s.ringThickness = kind == 2 ? 0.3f : 0.0f;
                         s.insideSmooth = 0.1f;
                         Run(Render::CircleShader(&s, kind == 1, 4.0f, 0.0f, 0.6f, 1.0f, 1.0f), span, four);
                       }});
    }
    cases.push_back({"glow" + m, [=](const RasterSpan& span, bool four) {
                       GlowState s{};
                       Colour(&s, mode);
                       s.inverseGamma = 1.6f;
                       Run(Render::GlowShader(&s, 0.4f), span, four);
                     }});
  }
  return cases;
}

// Runs of 1 to 13 pixels (whole groups of four and every remainder) over
// the shapes' attribute ranges: the span loop gives what Shade gives, and
// writes nothing outside the run.
TEST(SpanShading, FourPixelLoopsShadeAsShadeDoes) {
  BuildPowerTables();
  std::mt19937 random(11);
  std::uniform_real_distribution<float> start(-1.2f, 1.2f), step(-0.15f, 0.15f), base(0.0f, 0.5f);
  constexpr int32_t kGuard = 4, kMost = 13;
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
      std::vector<float> pixels[2];
      pixels[0].resize(4 * (kMost + 2 * kGuard));
      for (float& v : pixels[0]) v = base(random);
      pixels[1] = pixels[0];
      const std::vector<float> before = pixels[0];
      for (int path = 0; path < 2; ++path) {
        span.pixel = pixels[path].data() + 4 * kGuard;
        c.shade(span, path == 0);
      }
      for (size_t i = 0; i < pixels[0].size(); ++i) {
        const int32_t at = static_cast<int32_t>(i / 4) - kGuard;
        if (at < 0 || at >= span.count || i % 4 == 3) {
          ASSERT_EQ(pixels[0][i], pixels[1][i]) << "trial " << trial << ": pixel " << at << " channel " << i % 4
                                                << " is outside the run or the fourth channel";
        } else {
          const float expected = pixels[1][i];
          ASSERT_NEAR(pixels[0][i], expected, 1e-4f * std::max(1.0f, std::fabs(expected)))
              << "trial " << trial << ": pixel " << at << " channel " << i % 4;
        }
      }
      lit += pixels[1] != before;
    }
    EXPECT_GT(lit, 30) << "the case should light pixels in many runs";
  }
}

}  // namespace
