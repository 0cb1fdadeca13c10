/*
 * Turns an element's parameters and the flare's globals into the ElementState the drawers read.
 * ComputeElementState works out scale, distance, aspect, brightness and colours, then the trigger
 * fields, then applies the colour multiply. ElementPosition places the element on the line from
 * the light to the centre. MatteFade weighs the light's position against the matte shape.
 * SpectrumColor picks a colour along the element's gradient.
 */
#include "engine/render/element_state.h"

#include <algorithm>
#include <cmath>

#include "engine/render/element_params.h"
#include "engine/render/fast_math.h"

namespace {

void ComputeTriggerState(const FlareElement* e, ElementState* s) {
  // Without the trigger type or an enabled trigger, no trigger field is written, and each keeps
  // the value the caller's ElementState already holds.
  if (!HasParam(e, pid::kTriggerType) || !ParamOn(e, pid::kEnableTrigger)) return;
  s->triggerType = ParamChoice(e, pid::kTriggerType);
  s->triggerMode = ParamChoice(e, pid::kTriggerMode);
  s->expansion = ParamFloat(e, pid::kExpansion) / 100.0f;
  s->borderWidth = ParamFloat(e, pid::kBorderWidth) / 100.0f;
  s->outerFalloff = ParamFloat(e, pid::kOuterFalloff) / 100.0f;
  s->innerFalloff = ParamFloat(e, pid::kInnerFalloff) / 100.0f;
  s->falloffType = ParamChoice(e, pid::kFalloffType);
  s->brightnessOffset = ParamFloat(e, pid::kBrightnessOffset) / 100.0f;
  s->scaleOffset = ParamFloat(e, pid::kScaleOffset) / 100.0f;
  s->rotationOffset = ParamFloat(e, pid::kRotationOffset) * 0.017453292f;
  const ParamXY location = ParamPoint(e, pid::kTriggerLocation);
  s->triggerLocationX = location.x / 100.0f;
  s->triggerLocationY = location.y / 100.0f;
  const ParamXY stretchOffset = ParamPoint(e, pid::kStretchOffset);
  s->stretchOffsetX = stretchOffset.x / 100.0f;
  s->stretchOffsetY = stretchOffset.y / 100.0f;
  const ParamXY stretch = ParamPoint(e, pid::kTriggerStretch);
  // The stretch is floored at 0.1%, so each inverse stays finite and at most 1000; a stretch of 50
  // gives an inverse of 2.
  s->triggerStretchInvX = 1.0f / std::max(stretch.x / 100.0f, 0.001f);
  s->triggerStretchInvY = 1.0f / std::max(stretch.y / 100.0f, 0.001f);
  // This reads s->brightness, so ComputeElementState must set brightness before calling this
  // function.
  s->outlineIntensityOffset = ParamFloat(e, pid::kOutlineIntensityOffset) * 0.0015f * s->brightness;
  const FlareParam* shift = FindParam(e, pid::kColorShift);
  // The top byte is forced to 0xFF, so an enabled black shift still differs from 0, the value that
  // means no shift.
  s->colorShift = shift != nullptr && shift->value.color.enabled != 0
                      ? (static_cast<uint32_t>(shift->value.color.color) & 0xFFFFFFu) | 0xFF000000u
                      : 0u;
  s->spreadOffset = ParamFloat(e, pid::kSpreadOffset);
  s->thicknessOffset = ParamFloat(e, pid::kThicknessOffset);
  s->oneWayBrightness = ParamOn(e, pid::kOneWayBrightness);
  s->oneWayScale = ParamOn(e, pid::kOneWayScale);
  s->oneWayColor = ParamOn(e, pid::kOneWayColor);
  s->invertTrigger = ParamOn(e, pid::kInvertTrigger);
  // Without this parameter, completionOffset keeps whatever value it had before.
  if (HasParam(e, pid::kCompletionOffset)) s->completionOffset = ParamFloat(e, pid::kCompletionOffset) * 0.017453292f;

  // Border width and inner falloff make a zone only for trigger type 0. The trigger is active only
  // when there is a zone and at least one offset changes something.
  const bool hasZone = s->expansion != 0.0f || s->outerFalloff != 0.0f ||
                       (s->triggerType == 0 && (s->borderWidth > 0.0f || s->innerFalloff > 0.0f));
  const bool changesSomething = s->brightnessOffset != 0.0f || s->completionOffset != 0.0f ||
                                s->outlineIntensityOffset != 0.0f || s->rotationOffset != 0.0f ||
                                s->scaleOffset != 0.0f || s->spreadOffset != 0.0f || s->thicknessOffset != 0.0f ||
                                s->stretchOffsetX != 0.0f || s->stretchOffsetY != 0.0f || s->colorShift != 0;
  s->triggerActive = hasZone && changesSomething;
}

}  // namespace

void ComputeElementState(const FlareRenderer* r, const FlareElement* e, ElementState* s) {
  const Flare* flare = r->flare.flare;
  s->element = e;
  const float globalScale = ParamFloat(flare, pid::kGlobalScale) / 100.0f;
  const float f = ParamOn(e, pid::kIgnoreGlobalScale) ? 1.0f : r->flare.scale;
  const float p = ParamOn(e, pid::kIgnorePerspective) ? 1.0f : r->flare.perspectiveScale;
  const float uniform = globalScale * f * p;
  const ParamXY stretch = ParamPoint(e, pid::kStretch);
  s->uniformScaleX = s->uniformScaleY = uniform;
  s->stretchX = stretch.x / 100.0f;
  s->stretchY = stretch.y / 100.0f;
  s->scaleX = uniform * s->stretchX;
  s->scaleY = uniform * s->stretchY;
  const ParamXY distance = ParamPoint(e, pid::kDistance);
  s->distanceX = distance.x / 100.0f;
  s->distanceY = distance.y / 100.0f;
  // Any missing aspect parameter reads as 0 and makes the whole product 0.
  s->aspect = ParamFloat(e, pid::kAspectRatio) * r->frame.layerAspect * ParamFloat(flare, pid::kAspectRatio);
  s->brightness = ParamOn(e, pid::kIgnoreGlobalBrightness) ? 1.0f : r->flare.brightness;
  s->startRangeOffset = ParamFloat(e, pid::kStartRangeOffset) / 100.0f;
  s->gradientLoops = ParamFloat(e, pid::kGradientLoops);
  // Degrees become turns (1/360), shifted on by a twelfth of a turn.
  s->gradientOffset = ParamFloat(e, pid::kGradientOffset) * 0.0027777778f + 0.083333336f;
  // A blend of 1 gives scale × global scale and a blend of 0 gives 1. For example, blend 0.5 with
  // scale 2 and global scale 1 gives 1.5.
  s->offsetScale = r->flare.offsetScaleBlend * r->flare.scale * globalScale + (1.0f - r->flare.offsetScaleBlend);

  const int32_t source = ParamChoice(e, pid::kColorSource);
  if (source == 0) {
    std::copy(r->flare.globalColor, r->flare.globalColor + 3, s->color1);
  } else {
    UnpackColor(ParamColor(e, pid::kColor), s->color1);
  }
  if (source == 3) UnpackColor(ParamColor(e, pid::kColor2), s->color2);
  // Sources 0 and 1 give mode 0 (plain colour), source 2 gives mode 1 (rainbow lobes) and source 3
  // gives mode 2 (a wave between color1 and color2).
  s->spectrumMode = source == 0 || source == 1 ? 0 : source - 1;
  s->invertGradient = !ParamOn(e, pid::kReverseGradient);
  s->excludeFromMatte = ParamOn(e, pid::kExcludeFromMatte);

  // This runs after brightness is set and before the multiply, so the outline offset uses the
  // unmultiplied brightness.
  ComputeTriggerState(e, s);

  if (r->frame.colorMode == kColorMultiply) {
    for (int i = 0; i < 3; ++i) {
      s->color1[i] *= r->flare.color[i];
      s->color2[i] *= r->flare.color[i];
    }
  }
}

Float2 ElementPosition(const FlareRenderer* r, const ElementState& s) {
  const Float2 L = r->flare.lightPosition, C = r->flare.center, O = r->frame.originOffset;
  const float t = s.distanceX, t2 = s.distanceY;
  const FlareElement* e = s.element;
  const int32_t translation = ParamChoice(e, pid::kTranslation);
  Float2 P;
  // t = 0 puts the element on the light and t = 1 on the centre. Horizontal and Vertical move
  // along one axis only, and None pins the element to the centre.
  switch (translation) {
    case 1:  // Horizontal
      P = {L.x - O.x + (C.x - L.x) * t, L.y - O.y};
      break;
    case 2:  // Vertical
      P = {L.x - O.x, L.y - O.y + (C.y - L.y) * t};
      break;
    case 3:  // None
      P = {C.x - O.x, C.y - O.y};
      break;
    case 4: {  // Custom
      const ParamXY custom = ParamPoint(e, pid::kCustomTranslation);
      P = {L.x - O.x + (C.x - L.x) * t * custom.x / 100.0f, L.y - O.y + (C.y - L.y) * t * custom.y / 100.0f};
      break;
    }
    default:  // Free, and values outside 0..4 for this first step
      P = {L.x - O.x + (C.x - L.x) * t, L.y - O.y + (C.y - L.y) * t};
      break;
  }
  // The second distance component applies to every translation but Free, including values outside
  // 0..4.
  if (translation != 0) {
    P.x += (C.x - L.x) * t2;
    P.y += (C.y - L.y) * t2;
  }
  if (HasParam(e, pid::kOffset)) {
    const ParamXY offset = ParamPoint(e, pid::kOffset);
    P.x += offset.x * s.offsetScale / 100.0f;
    P.y += offset.y * s.offsetScale / 100.0f;
  }
  return P;
}

// The light's position is mapped to [-1, 1] on both axes.
float MatteFade(const FlareRenderer* r, float extraStart) {
  const float x = 2.0f * r->flare.lightPosition.x - 1.0f;
  const float y = 2.0f * r->flare.lightPosition.y - 1.0f;
  const float r0 = std::max(r->flare.matteStartRange + extraStart, 0.0f);
  const float fade = r->flare.matteFadeAmount;
  float e;
  switch (r->flare.matteShape) {
    case 0:
      return 1.0f;
    case 1: {  // Box: distance from the square [-r, r]^2
      const float half = r0 + 1.0f;
      e = lvmath::ApproxLength(x - std::clamp(x, -half, half), y - std::clamp(y, -half, half));
      if (fade == 0.0f) return e == 0.0f ? 1.0f : 0.0f;
      break;
    }
    case 2:  // Ellipse: circular in normalised units
      // A radius of √2 reaches the corners of the square [-1, 1]², so with range 0 the whole frame
      // lies inside.
      e = lvmath::ApproxLength(x, y) - (r0 + 1.4142135f);
      if (fade == 0.0f) return e > 0.0f ? 0.0f : 1.0f;
      break;
    default:
      return 0.0f;
  }
  // The fade is linear over the fade amount past the edge; e = 0.2 with fade 0.4 gives 0.5.
  return lvmath::ClampNan(1.0f - e / fade, 0.0f, 1.0f);
}

Float4 SpectrumColor(float s, const ElementState& st) {
  Float4 out = {{st.color1[0], st.color1[1], st.color1[2], 0.0f}};
  if (st.spectrumMode == 2) {
    // The wave t runs over [0, 1] and repeats gradientLoops times as s goes from 0 to 1.
    float t = std::sin((s * st.gradientLoops + st.gradientOffset) * 6.28318f) * 0.5f + 0.5f;
    if (st.invertGradient) t = 1.0f - t;
    for (int i = 0; i < 3; ++i) out.v[i] = st.color1[i] * (1.0f - t) + st.color2[i] * t;
  } else if (st.spectrumMode == 1) {
    // The fraction is taken as x - floor(x), as the GPU programs take it, so
    // both paths agree for negative coordinates too.
    const float x = s * st.gradientLoops + st.gradientOffset;
    float u = x - std::floor(x);
    if (st.invertGradient) u = 1.0f - u;
    const auto fract = [](float v) { return v - std::floor(v); };
    // Each lobe is positive for v in (0, 0.8) and peaks at 0.4. At u = 0.4 green is 1, red is 0.84
    // and blue is 0.16.
    const auto lobe = [](float v) { return std::max(0.0f, 1.0f - (2.5f * v - 1.0f) * (2.5f * v - 1.0f)); };
    out.v[0] = lobe(fract(u - 0.3f));
    out.v[1] = lobe(u);
    out.v[2] = lobe(fract(u + 0.3f));
  }
  return out;
}
