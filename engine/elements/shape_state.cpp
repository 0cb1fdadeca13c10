/*
 * Works out where and how one shaped object draws. PlaceShape offsets the element position, runs
 * the trigger, applies its value to completion, outline and rotation, turns towards a target and
 * applies convexity. CompletionOffset aims the gap the same way.
 */
#include "engine/elements/shape_state.h"

#include <cmath>

#include "engine/render/fast_math.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;

// The object's offset from a target, in layer units (positions are in
// buffer coordinates, targets in layer coordinates).
bool TowardsTarget(const FlareRenderer* r, Float2 p, int32_t target, float* dx, float* dy) {
  // Target 1 is the light, and any other value measures from the flare centre. A zero offset
  // returns false, so no atan2(0, 0) turn is applied.
  const Float2 T = target == 1 ? r->flare.lightPosition : r->flare.center;
  *dx = p.x - T.x + r->frame.originOffset.x;
  *dy = p.y - T.y + r->frame.originOffset.y;
  return *dx != 0.0f || *dy != 0.0f;
}

}  // namespace

float CompletionLimit(float degrees) { return degrees * 0.00898844562f - 0.065f; }
float CompletionSoftness(float percent) { return percent * 0.0099f + 0.01f; }

float WrapAngle(float x) {
  // std::remainder picks the nearest whole turn, so 4 becomes 4 - 2pi, about -2.28.
  if (!std::isfinite(x)) return 0.0f;
  return std::remainder(x, kTwoPi);
}

bool ShapeShowsNothing(const ShapeState& s, bool canOutline) {
  const bool outline = canOutline && s.borderThickness > 0.0f && s.borderIntensity != 0.0f;
  // Written as !(x > 0) so that NaN scales or brightness count as hidden.
  const bool hidden = !(s.scaleX > 0.0f) || !(s.scaleY > 0.0f) || (!(s.brightness > 0.0f) && !outline);
  return hidden && !s.triggerActive;
}

ShapePlacement PlaceShape(const FlareRenderer* r, ShapeState* s) {
  ShapePlacement at;
  const Float2 base = ElementPosition(r, *s);
  at.position = {base.x + s->instanceOffsetX, base.y + s->instanceOffsetY};
  // The trigger runs on the offset position, and it must run before triggerValue is read below.
  EvaluateTrigger(r, s, at.position);
  const float v = s->triggerValue;
  at.completion = v * s->completionOffset + s->completion;
  at.outlineIntensity = v * s->outlineIntensityOffset + s->borderIntensity;
  at.outline = s->borderThickness > 0.0f && at.outlineIntensity != 0.0f;

  float theta = v * s->rotationOffset + s->rotation;
  float dx, dy;
  if ((s->autoRotate == 1 || s->autoRotate == 2) && TowardsTarget(r, at.position, s->autoRotate, &dx, &dy))
    theta -= std::atan2(dy, dx / r->frame.layerAspect);
  at.angle = WrapAngle(theta);

  // Shapes shrink towards the frame's edges and lean by where they are on
  // the layer (not on the part of it the buffer shows).
  const float lx = at.position.x + r->frame.originOffset.x, ly = at.position.y + r->frame.originOffset.y;
  at.scaleX = s->scaleX;
  at.scaleY = s->scaleY;
  // At lx = 1 with convex 1 the x scale becomes 0.75. The shrink needs a positive convex, but the
  // shear below uses convex whatever its sign.
  if (s->convex > 0.0f) {
    at.scaleX *= 1.0f - std::fabs(lx - 0.5f) * 0.5f * s->convex;
    at.scaleY *= 1.0f - std::fabs(ly - 0.5f) * 0.5f * s->convex;
  }
  at.shear = (0.5f - lx) * s->convex * (ly - 0.5f);
  return at;
}

float CompletionOffset(const FlareRenderer* r, const ShapeState& s, const ShapePlacement& at, float base) {
  float k = base + s.completionRotation;
  float dx, dy;
  if (s.autoRotateCompletion == 2 || s.autoRotateCompletion == 3) {
    if (TowardsTarget(r, at.position, s.autoRotateCompletion - 1, &dx, &dy))
      k += -lvmath::kPi - std::atan2(dx, dy * r->frame.layerAspect);
  } else if (s.autoRotateCompletion == 1) {
    // Object Rotation cancels the record's own rotation, not the placed angle with its trigger and
    // auto-rotation.
    k -= s.rotation;
  }
  return WrapAngle(k);
}

IntRect WholeBuffer(const FlareRenderer* r) { return {0, 0, r->frame.bufferWidth, r->frame.bufferHeight}; }
