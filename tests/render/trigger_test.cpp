// Dynamic triggering: the value each trigger type gives where the light or
// the element is, and what that value changes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/param_ids.h"
#include "engine/render/element_state.h"
#include "engine/render/renderer.h"

namespace {

// A renderer with only what EvaluateTrigger reads: a square layer, the
// light at (0.2, 0.2) and the centre in the middle.
struct TriggerScene {
  FlareRenderer r;
  TriggerScene() {
    r.frame.layerAspect = 1.0f;
    r.flare.lightPosition = {0.2f, 0.2f};
    r.flare.center = {0.5f, 0.5f};
    r.flare.brightness = 1.0f;
  }
};

// An active trigger that raises the brightness by its value.
ElementState Trigger(int32_t type, float expansion, float outer, float inner = 0.0f) {
  ElementState s{};
  s.triggerActive = 1;
  s.triggerType = type;
  s.expansion = expansion;
  s.outerFalloff = outer;
  s.innerFalloff = inner;
  s.triggerStretchInvX = s.triggerStretchInvY = 1.0f;
  s.brightnessOffset = 1.0f;
  s.stretchX = s.stretchY = 1.0f;
  s.uniformScaleX = s.uniformScaleY = 1.0f;
  s.scaleX = s.scaleY = 0.5f;
  return s;
}

}  // namespace

TEST(Trigger, ValueByTypeAndPosition) {
  const struct {
    const char* what;
    int32_t type;
    float expansion, outer, inner;
    int32_t falloff;
    Float2 at;
    float value;
    bool changes;  // false: beyond the zone, nothing touched
  } cases[] = {
      {"border, frame centre: 0.5 from every edge", 0, 0, 0.25f, 0.25f, 0, {0.5f, 0.5f}, 0, false},
      {"border, 0.1 inside the left edge", 0, 0, 0.25f, 0.25f, 0, {0.1f, 0.5f}, 0.6f, true},
      {"border, 0.1 outside the left edge", 0, 0, 0.25f, 0.25f, 0, {-0.1f, 0.5f}, 0.6f, true},
      {"border, far outside still counts as outside", 0, 0, 0.25f, 0.25f, 0, {1.5f, 0.5f}, 0, true},
      {"border, expanded frame: the old edge is inside", 0, 0.1f, 0.25f, 0.25f, 0, {0.0f, 0.5f}, 0.6f, true},
      {"centre, inside the expansion", 1, 0.1f, 0.2f, 0, 0, {0.5f, 0.5f}, 1, true},
      {"centre, halfway through the falloff", 1, 0.1f, 0.2f, 0, 0, {0.7f, 0.5f}, 0.5f, true},
      {"centre, beyond the falloff", 1, 0.1f, 0.2f, 0, 0, {0.9f, 0.5f}, 0, false},
      {"light, 0.3 below it", 2, 0, 0.5f, 0, 0, {0.2f, 0.5f}, 0.4f, true},
      {"light, smooth falloff at one half", 2, 0, 0.5f, 0, 1, {0.2f, 0.45f}, 0.5f, true},
      {"light, exponential falloff", 2, 0, 0.5f, 0, 2, {0.2f, 0.45f}, 0.25f, true},
      {"light, smooth falloff at the light clamps to 1", 2, 0, 0.5f, 0, 1, {0.2f, 0.2f}, 1, true},
      {"light, no range: inside the expansion", 2, 0.1f, 0, 0, 0, {0.25f, 0.2f}, 1, true},
      {"light, no range: outside it", 2, 0.1f, 0, 0, 0, {0.5f, 0.2f}, 0, false},
  };
  for (const auto& c : cases) {
    TriggerScene scene;
    ElementState s = Trigger(c.type, c.expansion, c.outer, c.inner);
    s.falloffType = c.falloff;
    EvaluateTrigger(&scene.r, &s, c.at);
    EXPECT_NEAR(s.triggerValue, c.value, 1e-4f) << c.what;
    if (c.changes)
      EXPECT_NEAR(s.brightness, c.value, 1e-4f) << c.what;
    else
      EXPECT_EQ(s.brightness, 0.0f) << c.what;
  }
}

// Positions come in buffer coordinates: the trigger measures on the layer,
// so the same object gives the same value whatever part of the layer the
// buffer shows.
TEST(Trigger, MeasuresOnTheLayerWhateverTheBufferOrigin) {
  for (int32_t type : {0, 1, 2}) {
    TriggerScene whole, part;
    part.r.frame.originOffset = {0.3f, 0.1f};
    ElementState a = Trigger(type, 0.05f, 0.4f, 0.3f), b = a;
    EvaluateTrigger(&whole.r, &a, {0.15f, 0.35f});
    EvaluateTrigger(&part.r, &b, {0.15f - 0.3f, 0.35f - 0.1f});
    EXPECT_GT(a.triggerValue, 0.0f) << "type " << type;
    EXPECT_NEAR(a.triggerValue, b.triggerValue, 1e-5f) << "type " << type;
  }
}

TEST(Trigger, LightModeStretchAndInversion) {
  TriggerScene scene;
  // Light Position mode ignores where the object is.
  ElementState s = Trigger(1, 0.0f, 0.5f);
  s.triggerMode = 1;
  EvaluateTrigger(&scene.r, &s, {0.9f, 0.9f});
  EXPECT_NEAR(s.triggerValue, 1.0f - 0.42426f / 0.5f, 1e-3f);
  // "Trigger Stretch" (200, 100): the zone reaches twice as far sideways.
  ElementState wide = Trigger(1, 0.0f, 0.4f);
  wide.triggerStretchInvX = 0.5f;
  EvaluateTrigger(&scene.r, &wide, {0.9f, 0.5f});
  EXPECT_NEAR(wide.triggerValue, 0.5f, 1e-4f);
  // Inverted with no range: 0 inside the zone, 1 outside.
  ElementState in = Trigger(1, 0.1f, 0.0f), out = in;
  in.invertTrigger = out.invertTrigger = 1;
  EvaluateTrigger(&scene.r, &in, {0.55f, 0.5f});
  EvaluateTrigger(&scene.r, &out, {0.9f, 0.5f});
  EXPECT_EQ(in.triggerValue, 0.0f);
  EXPECT_EQ(out.triggerValue, 1.0f);
}

TEST(Trigger, OffsetsOfScaleStretchAndColour) {
  TriggerScene scene;
  ElementState s = Trigger(1, 0.1f, 0.2f);
  s.brightnessOffset = 0.0f;
  s.scaleOffset = 0.4f;
  s.stretchOffsetX = 1.0f;
  s.colorShift = 0xFF0000FFu;  // red
  s.color1[1] = s.color1[2] = 1.0f;
  EvaluateTrigger(&scene.r, &s, {0.7f, 0.5f});  // v = 0.5
  ASSERT_NEAR(s.triggerValue, 0.5f, 1e-5f);
  // x: stretch 1 -> 1.5; 0.5 * 0.4 * 1 * 1.5 + (0.5 / 1) * 1.5.
  EXPECT_NEAR(s.scaleX, 0.3f + 0.75f, 1e-5f);
  EXPECT_NEAR(s.scaleY, 0.2f + 0.5f, 1e-5f);
  EXPECT_NEAR(s.color1[0], 0.5f, 1e-5f);
  EXPECT_NEAR(s.color1[1], 0.5f, 1e-5f);
  // A colour shift whose switch is off (top byte 0) changes nothing.
  ElementState off = Trigger(1, 0.1f, 0.2f);
  off.colorShift = 0x000000FFu;
  off.color1[1] = 1.0f;
  EvaluateTrigger(&scene.r, &off, {0.7f, 0.5f});
  EXPECT_EQ(off.color1[0], 0.0f);
  EXPECT_EQ(off.color1[1], 1.0f);
}

// "Stretch" 0 is in range: the scale in that direction stays a number (the
// trigger's stretch offset alone can bring it up), never 0 / 0.
TEST(Trigger, ZeroStretchKeepsTheScaleFinite) {
  TriggerScene scene;
  ElementState s = Trigger(1, 0.1f, 0.2f);
  s.stretchX = 0.0f;
  s.scaleX = 0.0f;
  s.scaleOffset = 0.5f;
  s.stretchOffsetX = 1.0f;
  EvaluateTrigger(&scene.r, &s, {0.5f, 0.5f});  // v = 1
  EXPECT_TRUE(std::isfinite(s.scaleX));
  EXPECT_NEAR(s.scaleX, 0.5f, 1e-6f);
  ElementState flat = Trigger(1, 0.1f, 0.2f);
  flat.stretchX = flat.scaleX = 0.0f;
  EvaluateTrigger(&scene.r, &flat, {0.5f, 0.5f});
  EXPECT_EQ(flat.scaleX, 0.0f);
}

TEST(Trigger, InactiveTriggerChangesNothing) {
  TriggerScene scene;
  ElementState s = Trigger(1, 0.1f, 0.2f);
  s.triggerActive = 0;
  s.triggerValue = 7.0f;
  EvaluateTrigger(&scene.r, &s, {0.5f, 0.5f});
  EXPECT_EQ(s.triggerValue, 0.0f);
  EXPECT_EQ(s.brightness, 0.0f);
  EXPECT_EQ(s.scaleX, 0.5f);
}

// "1-Way": once the point is outside the frame, brightness, scale and colour
// each keep the full offset that its box asks for, however far outside;
// inside the frame the boxes change nothing.
TEST(Trigger, OneWayHoldsTheFullOffsetOutsideTheFrame) {
  const struct {
    const char* what;
    Float2 at;
    bool brightness, scale, color;
    float bValue, sValue, cValue;  // the amounts of each offset applied
  } cases[] = {
      {"far outside, no boxes: the falloff has ended", {1.5f, 0.5f}, false, false, false, 0, 0, 0},
      {"far outside, brightness only", {1.5f, 0.5f}, true, false, false, 1, 0, 0},
      {"far outside, scale only", {1.5f, 0.5f}, false, true, false, 0, 1, 0},
      {"far outside, colour only", {1.5f, 0.5f}, false, false, true, 0, 0, 1},
      {"far outside, all three", {1.5f, 0.5f}, true, true, true, 1, 1, 1},
      {"just outside: the full amount, not the falloff's", {-0.1f, 0.5f}, true, true, true, 1, 1, 1},
      {"inside the frame the boxes do nothing", {0.1f, 0.5f}, true, true, true, 0.6f, 0.6f, 0.6f},
  };
  for (const auto& c : cases) {
    TriggerScene scene;
    ElementState s = Trigger(0, 0.0f, 0.25f, 0.25f);
    s.scaleOffset = 1.0f;
    s.colorShift = 0xFF0000FFu;  // red
    s.color1[1] = 1.0f;          // green before
    s.oneWayBrightness = c.brightness;
    s.oneWayScale = c.scale;
    s.oneWayColor = c.color;
    EvaluateTrigger(&scene.r, &s, c.at);
    EXPECT_NEAR(s.brightness, c.bValue, 1e-4f) << c.what;
    EXPECT_NEAR(s.scaleX, 0.5f + c.sValue, 1e-4f) << c.what;
    EXPECT_NEAR(s.color1[0], c.cValue, 1e-4f) << c.what;
    EXPECT_NEAR(s.color1[1], 1.0f - c.cValue, 1e-4f) << c.what;
  }
}

// From Border measures inside the frame against the inner falloff and
// outside it against the outer one.
TEST(Trigger, InnerAndOuterFalloffEachHoldOnTheirSide) {
  const struct {
    const char* what;
    float outer, inner;
    Float2 at;
    float value;
  } cases[] = {
      {"0.1 inside, inner 0.2", 0.5f, 0.2f, {0.1f, 0.5f}, 0.5f},
      {"0.1 outside, outer 0.5", 0.5f, 0.2f, {-0.1f, 0.5f}, 0.8f},
      {"0.1 inside, inner 0.5", 0.2f, 0.5f, {0.1f, 0.5f}, 0.8f},
      {"0.1 outside, outer 0.2", 0.2f, 0.5f, {-0.1f, 0.5f}, 0.5f},
      {"0.1 below the bottom edge, outer 0.5", 0.5f, 0.2f, {0.5f, 1.1f}, 0.8f},
      {"no inner range: inside is beyond it", 0.5f, 0.0f, {0.1f, 0.5f}, 0.0f},
  };
  for (const auto& c : cases) {
    TriggerScene scene;
    ElementState s = Trigger(0, 0.0f, c.outer, c.inner);
    EvaluateTrigger(&scene.r, &s, c.at);
    EXPECT_NEAR(s.triggerValue, c.value, 1e-4f) << c.what;
    EXPECT_NEAR(s.brightness, c.value, 1e-4f) << c.what;
  }
}

// A trigger is live only with a zone and something to change, read from
// the element's own parameters.
TEST(Trigger, ActiveOnlyWithAZoneAndSomethingToChange) {
  const struct {
    const char* what;
    int32_t type;  // 0 From Border, 1 From Center, 2 From Light
    float expansion, outer, inner, border, brightnessOffset, rotationOffset;
    bool shift, shiftOn, enabled;
    bool active;
  } cases[] = {
      {"a zone, nothing to change", 1, 10, 20, 0, 0, 0, 0, false, false, true, false},
      {"something to change, no zone", 1, 0, 0, 0, 0, 50, 0, false, false, true, false},
      {"expansion and brightness", 1, 10, 0, 0, 0, 50, 0, false, false, true, true},
      {"outer falloff and rotation", 2, 0, 20, 0, 0, 0, 30, false, false, true, true},
      {"border: a border width is a zone", 0, 0, 0, 0, 5, 50, 0, false, false, true, true},
      {"border: an inner falloff is a zone", 0, 0, 0, 20, 0, 50, 0, false, false, true, true},
      {"centre: an inner falloff is no zone", 1, 0, 0, 20, 0, 50, 0, false, false, true, false},
      {"light: a border width is no zone", 2, 0, 0, 0, 5, 50, 0, false, false, true, false},
      {"a colour shift switched on", 1, 10, 0, 0, 0, 0, 0, true, true, true, true},
      {"a colour shift switched off", 1, 10, 0, 0, 0, 0, 0, true, false, true, false},
      {"zone and change, triggering off", 1, 10, 20, 0, 0, 50, 0, false, false, false, false},
  };
  for (const auto& c : cases) {
    Flare flare;
    FlareElement* e = AddElement(&flare, kElementRing);  // holds a rotation offset
    FindParam(e, pid::kTriggerType)->value.index = c.type;
    FindParam(e, pid::kExpansion)->value.f = c.expansion;
    FindParam(e, pid::kOuterFalloff)->value.f = c.outer;
    FindParam(e, pid::kInnerFalloff)->value.f = c.inner;
    FindParam(e, pid::kBorderWidth)->value.f = c.border;
    FindParam(e, pid::kBrightnessOffset)->value.f = c.brightnessOffset;
    FindParam(e, pid::kScaleOffset)->value.f = 0.0f;
    FindParam(e, pid::kRotationOffset)->value.f = c.rotationOffset;
    FindParam(e, pid::kColorShift)->value.color.color = c.shift ? 0x0000FF : 0;
    FindParam(e, pid::kColorShift)->value.color.enabled = c.shiftOn ? 1 : 0;
    FindParam(e, pid::kEnableTrigger)->value.check.state = c.enabled ? 1 : 0;
    FlareRenderer r;
    r.flare.flare = &flare;
    r.frame.layerAspect = 1.0f;
    ElementState s{};
    ComputeElementState(&r, e, &s);
    EXPECT_EQ(s.triggerActive != 0, c.active) << c.what;
  }
}
