// Dynamic triggering: how near an element (or its light) is to the frame
// border, the flare centre or the light, as a value 0..1, and the offsets of
// brightness, scale, stretch and colour that value brings. Builders add the
// rotation, completion, outline, spread and thickness offsets themselves.
//
// Positions are compared in layer coordinates: builders place objects in
// buffer coordinates, which differ by the output buffer's origin, and a
// trigger must not depend on which part of the layer the host asks for.
#include <algorithm>
#include <cmath>

#include "engine/render/element_params.h"
#include "engine/render/element_state.h"
#include "engine/render/fast_math.h"

namespace {

// The trigger value at layer position (x, y), or false when the point lies
// beyond the zone and nothing changes. `outside`: the point lies outside
// the enlarged frame (From Border only).
bool TriggerValueAt(const FlareRenderer* r, const ElementState& s, float x, float y, float* value, bool* outside) {
  float range = s.outerFalloff;
  float e;
  *outside = false;
  if (s.triggerType == 0) {  // From Border
    const float m = 2.0f * s.expansion + 1.0f;
    const float bx = 2.0f * x - 1.0f, by = 2.0f * y - 1.0f;
    const float ex = (bx - std::clamp(bx, -m, m)) * s.triggerStretchInvX;
    const float ey = (by - std::clamp(by, -m, m)) * s.triggerStretchInvY;
    const float q = (ex * ex + ey * ey) * 0.25f;
    if (q != 0.0f) {
      *outside = true;
      e = std::sqrt(q) - s.borderWidth;
    } else {
      range = s.innerFalloff;
      const float nearX = std::min(std::fabs(s.expansion + x), std::fabs(s.expansion + 1.0f - x));
      const float nearY = std::min(std::fabs(s.expansion + y), std::fabs(s.expansion + 1.0f - y));
      e = std::min(nearX * s.triggerStretchInvX, nearY * s.triggerStretchInvY) - s.borderWidth;
    }
  } else {  // From Center, From Light
    const Float2 T = s.triggerType == 1 ? r->flare.center : r->flare.lightPosition;
    const float dx = (x - T.x) / r->frame.layerAspect * s.triggerStretchInvX;
    const float dy = (y - T.y) * s.triggerStretchInvY;
    e = std::sqrt(dx * dx + dy * dy) - s.expansion;
  }

  float v;
  if (range != 0.0f) {
    const float t = e / range;
    if (t >= 1.0f && !*outside && !s.invertTrigger) return false;
    v = 1.0f - lvmath::ClampNan(t, 0.0f, 1.0f);
    if (s.falloffType == 2) {
      v = v * v;
    } else if (s.falloffType == 1) {
      v = lvmath::ClampNan(1.02f / (1.0f + std::pow(2.7183f, 5.0f - 10.0f * v)) - 0.01f, 0.0f, 1.0f);
    }
  } else if (e < 0.0f) {
    v = 1.0f;
  } else if (*outside || s.invertTrigger) {
    v = 0.0f;
  } else {
    return false;
  }
  if (s.invertTrigger) v = 1.0f - v;
  *value = v;
  return true;
}

// A scale after a stretch change: the part that follows the stretch, plus
// the trigger's scale offset. With a stretch component of 0 the element's
// own scale in that direction is 0 and cannot be divided back out; only the
// offset part remains.
float TriggeredScale(float scale, float stretch, float newStretch, float uniform, float offset) {
  const float unstretched = stretch != 0.0f ? scale / stretch : 0.0f;
  return lvmath::MaxF(offset * uniform * newStretch + unstretched * newStretch, 0.0f);
}

}  // namespace

void EvaluateTrigger(const FlareRenderer* r, ElementState* s, Float2 position) {
  s->triggerValue = 0.0f;
  if (!s->triggerActive) return;
  const Float2 O = r->frame.originOffset;
  const Float2 Q = s->triggerMode == 1 ? r->flare.lightPosition : Float2{position.x + O.x, position.y + O.y};
  // Positions have y downwards; the location offset has y upwards.
  const float x = Q.x - s->triggerLocationX, y = Q.y + s->triggerLocationY;
  float v = 0.0f;
  bool outside = false;
  if (!TriggerValueAt(r, *s, x, y, &v, &outside)) return;

  const FlareParam* ignore = s->element != nullptr ? FindParam(s->element, pid::kIgnoreGlobalBrightness) : nullptr;
  const float g = ignore != nullptr && ignore->value.check.state == 0 ? r->flare.brightness : 1.0f;
  const float vb = s->oneWayBrightness && outside ? 1.0f : v;
  const float vs = s->oneWayScale && outside ? 1.0f : v;
  s->triggerValue = v;
  s->brightness = lvmath::MaxF(g * s->brightnessOffset * vb + s->brightness, 0.0f);
  const float sx = lvmath::MaxF(v * s->stretchOffsetX + s->stretchX, 0.0f);
  const float sy = lvmath::MaxF(v * s->stretchOffsetY + s->stretchY, 0.0f);
  s->scaleX = TriggeredScale(s->scaleX, s->stretchX, sx, s->uniformScaleX, vs * s->scaleOffset);
  s->scaleY = TriggeredScale(s->scaleY, s->stretchY, sy, s->uniformScaleY, vs * s->scaleOffset);

  if ((s->colorShift >> 24) != 0) {
    const float c = s->oneWayColor && outside ? 1.0f : v;
    float shift[3];
    UnpackColor(static_cast<int32_t>(s->colorShift & 0xFFFFFFu), shift);
    for (int k = 0; k < 3; ++k) {
      s->color1[k] = (1.0f - c) * s->color1[k] + c * shift[k];
      s->color2[k] = (1.0f - c) * s->color2[k] + c * shift[k];
    }
  }
}
