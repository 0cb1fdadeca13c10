#include "engine/elements/element_motion.h"

#include "engine/render/element_params.h"

Flicker ReadFlicker(const FlareRenderer* r, const FlareElement* e) {
  Flicker f;
  if (ParamOn(e, pid::kAnimationEnable))
    f.phase = ParamFloat(e, pid::kAnimationSpeed) * 0.05f * r->frame.time + r->frame.evolution;
  f.amount = ParamFloat(e, pid::kAnimationAmount) / 100.0f;
  return f;
}

int32_t ElementSeed(const FlareRenderer* r, const FlareElement* e) {
  // Wrapping addition: seeds are bit patterns for the generator.
  return static_cast<int32_t>(static_cast<uint32_t>(lvmath::TruncClamped(ParamFloat(e, pid::kSeed), INT32_MIN, INT32_MAX)) +
                              static_cast<uint32_t>(r->flare.seed));
}

int32_t ObjectCount(const FlareElement* e, int32_t id, int32_t most) {
  return lvmath::TruncClamped(ParamFloat(e, id), 0, most);
}

bool DirectionFrom(const FlareRenderer* r, Float2 p, int32_t mode, float* angle) {
  if (mode != 1 && mode != 2) return false;
  const Float2 ref = mode == 1 ? r->flare.lightPosition : r->flare.center;
  const float dx = p.x - ref.x + r->frame.originOffset.x;
  const float dy = p.y - ref.y + r->frame.originOffset.y;
  // Positions reach here through the buffer's origin and back, which can
  // leave a rounding trace where the element sits on its reference: such a
  // trace must not turn it to an arbitrary angle (it would depend on the
  // part of the layer the host asks for). 1e-6 is far below a pixel.
  if (std::fabs(dx) <= 1e-6f && std::fabs(dy) <= 1e-6f) return false;
  *angle = std::atan2(dx, dy * r->frame.layerAspect);
  return true;
}

bool PlaceRays(const FlareRenderer* r, ElementState* s, float angle, int32_t autoRotate, AutoTurn turn,
               RayPlacement* out) {
  if (s->brightness <= 0.0f && !s->triggerActive) return false;
  const Float2 P = ElementPosition(r, *s);
  EvaluateTrigger(r, s, P);
  angle += s->triggerValue * s->rotationOffset;
  float direction;
  if (DirectionFrom(r, P, autoRotate, &direction)) angle += static_cast<float>(turn) * (direction + lvmath::kPi);
  float b = s->brightness;
  if (!s->excludeFromMatte) b *= MatteFade(r, s->startRangeOffset);
  if (!(b > 0.0f)) return false;
  *out = {P, angle, b};
  return true;
}

Completion ReadCompletion(const FlareElement* e) {
  Completion c;
  c.completion = ParamFloat(e, pid::kCompletion) * 0.008988446f - 0.065f;
  c.softness = ParamFloat(e, pid::kCompletionFeathering) * 0.0099f + 0.01f;
  c.rotation = ParamFloat(e, pid::kCompletionRotation) * lvmath::kPi / 180.0f;
  c.autoRotate = ParamChoice(e, pid::kAutoRotateCompletion);
  return c;
}

float Completion::Offset(const FlareRenderer* r, Float2 p, float angle) const {
  switch (autoRotate) {
    case 1:  // Object Rotation
      return rotation;
    case 2:    // To Light
    case 3: {  // To Center
      float direction;
      if (DirectionFrom(r, p, autoRotate - 1, &direction)) return rotation + angle - lvmath::kPi - direction;
      return rotation + angle;
    }
    default:  // None (and values outside the list)
      return rotation + angle;
  }
}
