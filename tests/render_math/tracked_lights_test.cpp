// Which composition layers the "Track Lights" source turns into flares, and
// the light colour and intensity factors.
#include <gtest/gtest.h>

#include "host/render_math/tracked_lights.h"

namespace {

// Any light type other than kLightAmbient will do here; the table only needs one non-ambient type
// so that the default layer qualifies.
constexpr int32_t kLightSpot = 2;

// A shown spot light named "Backlight", active from 0 for 10 seconds.
LightLayerFacts Light(std::string_view name = "Backlight") {
  // Value-initialising zeroes every field not set below, so each table row can differ from this
  // qualifying layer in exactly one fact.
  LightLayerFacts layer{};
  layer.exists = true;
  layer.object_type = kLayerObjectLight;
  layer.light_type = kLightSpot;
  // As {value, scale} times these give the active span [0 s, 10 s), which holds kNow.
  layer.in_point = {0, 1};
  layer.duration = {10, 1};
  layer.shown = true;
  layer.name = name;
  return layer;
}

// 60 / 24 lies well inside the default span and exactly on the end of the `ended` layer's 2500 /
// 1000.
const A_Time kNow = {60, 24};  // 2.5 s
// The letter choices are taken to run on in alphabetical order from A, so A + 1 selects names
// starting with B.
const int32_t kLetterB = kNameStartsLetterA + 1;

// Name matching ignores letter case but not the "Light" word. Out-of-range choice values of either
// kind refuse the layer rather than falling back to a default.
TEST(TrackLightsTest, QualificationTable) {
  LightLayerFacts missing = Light();
  missing.exists = false;
  LightLayerFacts camera = Light();
  camera.object_type = 2;
  LightLayerFacts ambient = Light();
  ambient.light_type = kLightAmbient;
  LightLayerFacts starts_later = Light();
  starts_later.in_point = {3, 1};
  LightLayerFacts ended = Light();
  ended.duration = {2500, 1000};  // ends exactly now: [in, in + duration) excludes it
  LightLayerFacts hidden = Light();
  hidden.shown = false;

  const struct {
    const char* what;
    LightLayerFacts layer;
    int32_t select, name_starts;
    bool qualifies;
  } cases[] = {
      {"upper-case B", Light("Backlight"), kSelectLightsOn, kLetterB, true},
      {"lower-case b", Light("bounce"), kSelectLightsOn, kLetterB, true},
      {"Light B starts with L", Light("Light B"), kSelectLightsOn, kLetterB, false},
      {"Light B with Light", Light("Light B"), kSelectLightsOn, kNameStartsLight, true},
      {"Light is case-sensitive", Light("light B"), kSelectLightsOn, kNameStartsLight, false},
      {"shorter than Light", Light("Ligh"), kSelectLightsOn, kNameStartsLight, false},
      {"empty name, letter", Light(""), kSelectLightsOn, kLetterB, false},
      {"empty name, anything", Light(""), kSelectLightsOn, kNameStartsAnything, true},
      {"letter I", Light("ice"), kSelectLightsOn, kNameStartsLetterI, true},
      {"name choice out of range", Light("Backlight"), kSelectLightsOn, 12, false},
      {"no layer", missing, kSelectLightsAll, kNameStartsAnything, false},
      {"not a light", camera, kSelectLightsAll, kNameStartsAnything, false},
      {"ambient", ambient, kSelectLightsAll, kNameStartsAnything, false},
      {"starts after now", starts_later, kSelectLightsAll, kNameStartsAnything, false},
      {"ended at now", ended, kSelectLightsAll, kNameStartsAnything, false},
      {"On, shown", Light(), kSelectLightsOn, kNameStartsAnything, true},
      {"On, hidden", hidden, kSelectLightsOn, kNameStartsAnything, false},
      {"Off, shown", Light(), kSelectLightsOff, kNameStartsAnything, false},
      {"Off, hidden", hidden, kSelectLightsOff, kNameStartsAnything, true},
      {"All, shown", Light(), kSelectLightsAll, kNameStartsAnything, true},
      {"All, hidden", hidden, kSelectLightsAll, kNameStartsAnything, true},
      {"select choice out of range", Light(), 0, kNameStartsAnything, false},
  };
  // Each row's label is streamed with the result, so a failure names the row.
  for (const auto& c : cases)
    EXPECT_EQ(TrackedLightQualifies(c.layer, kNow, c.select, c.name_starts), c.qualifies) << c.what;
}

// A zero scale must not divide. A time or duration with scale 0 makes the layer match nothing.
TEST(TrackLightsTest, TimesWithoutAScaleMatchNothing) {
  EXPECT_FALSE(TrackedLightQualifies(Light(), {60, 0}, kSelectLightsAll, kNameStartsAnything));
  LightLayerFacts no_scale = Light();
  no_scale.duration = {10, 0};  // converts to 0: active nowhere
  EXPECT_FALSE(TrackedLightQualifies(no_scale, kNow, kSelectLightsAll, kNameStartsAnything));
}

TEST(TrackLightsTest, LightColorMixAndIntensity) {
  const PF_Pixel color = {10, 200, 100, 50};  // alpha, red, green, blue
  const PF_Pixel half = MixLightColor(color, 1.0, 0.5, 0.0, 0.5);
  EXPECT_EQ(half.alpha, 255);
  EXPECT_EQ(half.red, 200);
  EXPECT_EQ(half.green, 75);
  EXPECT_EQ(half.blue, 25);
  // With mix 1 the products 200 * 4 = 800 and 100 * -1 = -100 clamp to 255 and 0.
  const PF_Pixel over = MixLightColor(color, 4.0, -1.0, 0.0, 1.0);  // out-of-range light colours clamp
  EXPECT_EQ(over.red, 255);
  EXPECT_EQ(over.green, 0);
  EXPECT_EQ(MixLightColor(color, 0.0, 0.0, 0.0, 0.0).green, 100);  // no mix: the colour itself

  // With the first flag set, brightness follows the intensity as a percentage: 150 gives 1.5, and
  // 80 with 0 gives 0.8. The second flag also carries it into scale.
  const LightFactors far = LightIntensityFactors(150.0, 2.0, true, true);
  EXPECT_FLOAT_EQ(far.brightness, 1.5f);
  EXPECT_FLOAT_EQ(far.scale, 1.5f);
  const LightFactors near = LightIntensityFactors(100.0, 40.0, true, false);
  EXPECT_FLOAT_EQ(near.brightness, 0.5f);
  EXPECT_FLOAT_EQ(near.scale, 1.0f);
  // With the first flag clear both factors stay 1 whatever the intensity.
  const LightFactors off = LightIntensityFactors(300.0, 1.0, false, false);
  EXPECT_FLOAT_EQ(off.brightness, 1.0f);
  EXPECT_FLOAT_EQ(off.scale, 1.0f);
  EXPECT_FLOAT_EQ(LightIntensityFactors(80.0, 0.0, true, false).brightness, 0.8f);
}

}  // namespace
