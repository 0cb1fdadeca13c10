/*
 * Draws the shaped elements: Iris as a single object, and Multi Iris and Lens Orbs as many seeded
 * random objects, all passed to one builder. DrawShapedElement fills a ShapeState from the
 * element, sets the polygon or texture extras by Shape Type, and hands DrawObjects the matching
 * builder. DrawObjects first completes the shared values, then for each object takes eleven
 * numbers from the flare's shared generator. With them it varies orientation, distance, offset,
 * scale, hue, smoothness, brightness and rotations against a saved copy of the base state. The
 * same ShapeState is rewritten for every object before each builder call.
 */
#include "engine/elements/multi_object.h"

#include <algorithm>
#include <cmath>

#include "engine/elements/circle.h"
#include "engine/elements/polygon.h"
#include "engine/elements/texture_shape.h"
#include "engine/render/color_space.h"
#include "engine/render/element_params.h"
#include "engine/render/fast_math.h"

namespace {

// Element type values compared against e->type; any other type is drawn as a single object.
constexpr int32_t kTypeMultiIris = 4, kTypeLensOrbs = 14;
// Maps a raw random value of 0..32767 to 0..1.
constexpr float kRandomUnit = 1.0f / 32767.0f;
constexpr float kPercentTurn = 0.03141593f;  // pi / 100 per percent

// The common values of step 1 to 9 that every object starts from.
struct ObjectBase {
  float smoothness, feather;
};

// Rescales the state in place (scale, offsets, brightness), so it must run exactly once per
// element before any object is built.
ObjectBase CompleteCommonValues(FlareRenderer* r, ShapeState* s, const FlareElement* e) {
  ObjectBase base;
  base.smoothness = ParamFloat(e, pid::kSmoothness) / 100.0f;
  const float scale = ParamFloat(e, pid::kScale) * 0.002f;
  s->scaleX *= scale;
  s->scaleY *= scale;
  s->scaleOffset *= 0.2f;
  s->convex = ParamFloat(e, pid::kConvexRoundness) / 100.0f;
  s->orientation = ParamFloat(e, pid::kShapeOrientation) * lvmath::kPi / 180.0f;
  s->borderThickness = ParamFloat(e, pid::kOutlineThickness) / 100.0f;
  // The computed brightness is saved before it is overwritten, so both the outline intensity and
  // the new brightness scale with it.
  const float brightness = s->brightness;
  s->borderIntensity = ParamFloat(e, pid::kOutlineIntensity) * 0.0015f * brightness;
  base.feather = ParamFloat(e, pid::kOutlineFeathering) / 100.0f;
  s->brightnessOffset *= 0.15f;
  s->brightness = ParamFloat(e, pid::kBrightness) * 0.0015f * brightness;
  s->autoRotate = ParamChoice(e, pid::kAutoRotate);
  s->autoRotateCompletion = ParamChoice(e, pid::kAutoRotateCompletion);
  s->completion = CompletionLimit(ParamFloat(e, pid::kCompletion));
  s->completionSoftness = CompletionSoftness(ParamFloat(e, pid::kCompletionFeathering));
  s->completionRotation = ParamFloat(e, pid::kCompletionRotation) * lvmath::kPi / 180.0f;
  // Unless the element is excluded from the matte, the matte fade dims brightness, brightness
  // offset and outline alike.
  if (!s->excludeFromMatte) {
    const float m = MatteFade(r, s->startRangeOffset);
    s->brightness *= m;
    s->brightnessOffset *= m;
    s->borderIntensity *= m;
  }
  const float ignoreRotation = ParamOn(e, pid::kIgnoreGlobalRotation) ? 1.0f : 0.0f;
  // Degrees to radians with the sign flipped; the flare's global rotation is subtracted unless
  // Ignore Global Rotation is on.
  s->rotation = ParamFloat(e, pid::kRotation) * (-lvmath::kPi / 180.0f) - (1.0f - ignoreRotation) * r->flare.rotation;
  return base;
}

// "Number of Objects" truncated and kept inside the parameter's range, so
// that no document value can make the loop run away.
int32_t ObjectCount(const FlareElement* e, int32_t most) {
  const float n = ParamFloat(e, pid::kObjectCount);
  return lvmath::TruncClamped(n, 0, most);
}

struct Hls8 {
  float hue, lightness, saturation;
};

Hls8 BaseHls(const ShapeState& s) {
  // Each channel is cut to a whole byte before conversion, so the base hue is the one 8-bit input
  // would give.
  const auto byte = [](float c) { return static_cast<float>(lvmath::TruncClamped(c * 255.0f, 0, 255)) / 255.0f; };
  const Hsl hsl = RgbToHsl({byte(s.color1[0]), byte(s.color1[1]), byte(s.color1[2])});
  return {hsl.hue, hsl.lightness, hsl.saturation};
}

// An object's colour: the base lightness and saturation at `hue`, rounded
// to 8 bits as the host's conversion returns it.
void ObjectColor(const Hls8& base, float hue, float* rgb) {
  const Rgb c = HslToRgb({hue, base.lightness, base.saturation});
  const float channels[3] = {c.red, c.green, c.blue};
  // Each channel is clamped to 0..1, scaled to 255 and rounded half to even; for example, 127.5
  // becomes 128.
  for (int k = 0; k < 3; ++k) rgb[k] = static_cast<float>(lvmath::RoundEven(lvmath::ClampNan(channels[k], 0.0f, 1.0f) * 255.0f)) / 255.0f;
}

// Into -0.5..0.5 by whole steps of 1; non-finite values give 0.
float WrapHalf(float x) {
  if (!std::isfinite(x)) return 0.0f;
  // Example: 0.7 gives 0.7 − floor(1.2) = −0.3.
  return x - std::floor(x + 0.5f);
}

}  // namespace

int32_t DrawObjects(FlareRenderer* r, ShapeState* s, const FlareElement* e, ShapeBuilder build) {
  const ObjectBase base = CompleteCommonValues(r, s, e);
  if (e->type != kTypeMultiIris && e->type != kTypeLensOrbs) {  // Iris: one object
    const float larger = std::max(s->scaleX, s->scaleY);
    // Both smoothing widths gain 0.0025 divided by the larger scale and are capped at 1, so small
    // shapes keep some soft edge.
    s->borderSmooth = lvmath::MinF(0.0025f / larger + base.feather, 1.0f);
    s->edgeSmooth = lvmath::MinF(0.0025f / larger + base.smoothness, 1.0f);
    return build(r, s);
  }
  const bool orbs = e->type == kTypeLensOrbs;

  // The sum is taken as unsigned, so large seeds wrap rather than overflowing signed arithmetic.
  int32_t seed = static_cast<int32_t>(static_cast<uint32_t>(lvmath::TruncToInt32(ParamFloat(e, pid::kSeed))) +
                                      static_cast<uint32_t>(r->flare.seed) + 1u);
  // With Render Once, the first seed used in the frame is stored in r->frame.orbSeed (a negative
  // value means unset) and reused after that.
  if (orbs && ParamOn(e, pid::kRenderOnce)) {
    if (r->frame.orbSeed < 0) r->frame.orbSeed = seed;
    seed = r->frame.orbSeed;
  }
  SharedRandom& random = r->flare.random;
  random.Seed(seed);
  // Counted after seeding; each object then takes exactly 11 values from the generator, in a fixed
  // order.
  const int32_t count = ObjectCount(e, orbs ? kMaxLensOrbs : kMaxMultiIrisObjects);

  // Each object is derived from this copy, so variations never accumulate from one object to the
  // next.
  const ShapeState baseState = *s;
  const float spread = orbs ? 0.0f : ParamFloat(e, pid::kSpread) / 100.0f;
  const float jitter = orbs ? 0.0f : ParamFloat(e, pid::kSpreadRandom) * 0.02f;
  const float offsetA = orbs ? 0.5f : ParamFloat(e, pid::kOffsetRandom) * 0.005f;
  // For orbs, 1/32767 and 0.5 turn a raw value into a uniform offset in −0.5..0.5.
  const float offsetB = orbs ? 1.0f / 32767.0f : ParamFloat(e, pid::kOffsetRandom) / 3276700.0f;
  const float q = orbs ? 1.0f : s->offsetScale;
  float illumination = 0.0f;
  if (orbs) {
    const float radius = ParamFloat(e, pid::kLensRadius) * r->flare.perspectiveScale / 100.0f;
    // A zero or non-finite lens radius draws no orbs at all.
    if (radius == 0.0f || !std::isfinite(radius)) return 0;
    // An orb at distance d from the light keeps 1 − d / radius of its brightness, and none beyond
    // the radius.
    illumination = 1.0f / radius;
  }
  const Float2 L = r->flare.lightPosition, C = r->flare.center;
  // Length of the flare axis; it scales the Spread Random jitter of each object's distance.
  const float axis = lvmath::ApproxLength(C.x - L.x, C.y - L.y);
  const float hueRange = ParamFloat(e, pid::kColorRandom) * 3.6f;
  const float rotationRange = ParamFloat(e, pid::kRotationRandom) * kPercentTurn;
  const float completionRange = ParamFloat(e, pid::kCompletionRotationRandom) * kPercentTurn;
  const float orientationRange = ParamFloat(e, pid::kOrientationRandom) * kPercentTurn;
  const float scaleRandom = ParamFloat(e, pid::kScaleRandom) / 100.0f;
  const float smoothnessRandom = ParamFloat(e, pid::kSmoothnessRandom) / 100.0f;
  const float brightnessRandom = ParamFloat(e, pid::kBrightnessRandom) / 100.0f;
  const Hls8 hls = BaseHls(*s);
  const ParamXY offset = ParamPoint(e, pid::kOffset);
  const float U = q * offset.x / 100.0f, V = q * offset.y / 100.0f;

  for (int32_t i = 0; i < count; ++i) {
    int32_t raw[11];
    float u[11];
    for (int k = 0; k < 11; ++k) {
      raw[k] = random.Next();
      u[k] = static_cast<float>(raw[k]) * kRandomUnit;
    }
    s->orientation = baseState.orientation + (2.0f * u[0] - 1.0f) * orientationRange;
    const float w = u[1] * spread;
    // Example: spread 0.5, u[1] = 0.5 and u[2] = 0.5 give distanceX = base + 0.5 + 0.5 + 0 = base
    // + 1.
    s->distanceX = baseState.distanceX + (1.0f - spread) + 2.0f * w + (u[2] - 0.5f) * axis * jitter;
    s->instanceOffsetX = (static_cast<float>(raw[3]) * offsetB - offsetA) * q;
    s->instanceOffsetY = (static_cast<float>(raw[4]) * offsetB - offsetA) * q;
    // Objects only ever shrink: the factor ranges from 1 − scaleRandom to 1.
    const float f = 1.0f - u[5] * scaleRandom;
    s->scaleX = baseState.scaleX * f;
    s->scaleY = baseState.scaleY * f;
    // fmod keeps the sign of its input, hence the correction into 0..360 below.
    float hue = std::fmod(360.0f - (u[6] - 0.5f) * hueRange + hls.hue, 360.0f);
    if (hue < 0.0f) hue += 360.0f;
    ObjectColor(hls, hue, s->color1);
    s->color1[3] = 0.0f;
    // Edge smoothing is widened using the smaller scale, and border smoothing using the larger.
    s->edgeSmooth = lvmath::MinF((1.0f - u[7] * smoothnessRandom) * base.smoothness + 0.0025f / std::min(s->scaleX, s->scaleY), 1.0f);
    s->borderSmooth = lvmath::MinF(0.0025f / std::max(s->scaleX, s->scaleY) + base.feather, 1.0f);
    s->brightness = (1.0f - u[8] * brightnessRandom) * baseState.brightness;
    if (orbs) {
      // Positions wrap into −0.5..0.5, so moving by U and V slides orbs off one edge and back in
      // at the other.
      s->instanceOffsetX = WrapHalf(s->instanceOffsetX + U);
      s->instanceOffsetY = WrapHalf(s->instanceOffsetY + V);
      // Distance from the light to the orb in 0..1 layer units, since adding 0.5 moves the wrapped
      // offset into that range.
      const float d = lvmath::ApproxLength(L.x - (s->instanceOffsetX + 0.5f), L.y - (s->instanceOffsetY + 0.5f));
      const float k = lvmath::MaxF(1.0f - illumination * d, 0.0f);
      s->brightness *= k;
      s->brightnessOffset = k * baseState.brightnessOffset;
      s->borderIntensity = k * baseState.borderIntensity;
      // After lighting, the orb is made relative to the flare centre again, and the Offset added
      // before wrapping is removed.
      s->instanceOffsetX -= U + C.x - 0.5f;
      s->instanceOffsetY -= V + C.y - 0.5f;
    }
    s->rotation = (2.0f * u[9] - 1.0f) * rotationRange + baseState.rotation;
    s->completionRotation = (2.0f * u[10] - 1.0f) * completionRange + baseState.completionRotation;
    const int32_t result = build(r, s);
    if (result != 0) return result;
  }
  return 0;
}

// Unknown shape types draw nothing and return 0.
int32_t DrawShapedElement(FlareRenderer* r, const FlareElement* e) {
  ShapeState s{};
  ComputeElementState(r, e, &s);
  switch (ParamChoice(e, pid::kShapeType)) {
    case 0:  // Polygon
      s.sides = lvmath::TruncToInt32(ParamFloat(e, pid::kPolygonSides));
      s.roundness = ParamFloat(e, pid::kPolygonRoundness) / 100.0f;
      s.notching = ParamFloat(e, pid::kBladeNotching) / 100.0f;
      return DrawObjects(r, &s, e, DrawPolygon);
    case 1:  // Circle
      return DrawObjects(r, &s, e, DrawCircle);
    case 2: {  // Texture
      bool usable = false;
      const int32_t status = PrepareTexturePicture(r, e, &s, &usable);
      // A failing status is returned as is; an unusable texture returns 0 without drawing.
      if (status != 0 || !usable) return status;
      return DrawObjects(r, &s, e, DrawTextureShape);
    }
    default:
      return 0;
  }
}
