// The Caustic element: two soft outline rings and a pinched four-sided
// core, turned towards the light, whose proportions follow the element's
// distance from the flare centre. Everything it shows is outline: the
// trigger's brightness offset becomes an outline-intensity offset.
#include <algorithm>
#include <cmath>

#include "engine/elements/circle.h"
#include "engine/elements/polygon.h"
#include "engine/render/element_params.h"
#include "engine/render/fast_math.h"

namespace {

// What every part faces the same way: towards the light, whole.
void FaceTheLight(ShapeState* s) {
  s->convex = 0.0f;
  s->autoRotate = 1;
  s->autoRotateCompletion = 0;
  s->completion = 3.2f;
  s->completionSoftness = 1.0f;
  s->completionRotation = 0.0f;
  s->rotation = 0.0f;
}

}  // namespace

int32_t DrawCausticElement(FlareRenderer* r, const FlareElement* e) {
  ShapeState ring{}, core{};
  for (ShapeState* s : {&ring, &core}) {
    ComputeElementState(r, e, s);
    // Never exactly on the light, so that it has a direction to face.
    if (s->distanceX == 0.0f) s->distanceX = -0.001f;
  }
  // How far from the centre, on the layer (not the buffer's part of it).
  const Float2 P = ElementPosition(r, ring);
  const Float2 C = r->flare.center, O = r->frame.originOffset;
  const float a = lvmath::MinF(lvmath::ApproxLength(P.x + O.x - C.x, P.y + O.y - C.y), 1.0f);
  const float d = ParamFloat(e, pid::kScale) * 0.002f;
  const float B = ring.brightness * ParamFloat(e, pid::kBrightness);
  const float g = ring.excludeFromMatte ? 1.0f : MatteFade(r, ring.startRangeOffset);

  ring.scaleX *= (1.0f - 0.4f * a) * d;
  ring.scaleY *= (1.0f - 0.1f * a) * d;
  FaceTheLight(&ring);
  ring.scaleOffset *= 0.2f;
  const float rb = ParamFloat(e, pid::kRingBrightness) * 0.05f;
  ring.outlineIntensityOffset = ring.brightnessOffset * 0.03f * rb * g;
  ring.brightnessOffset = 0.0f;
  ring.brightness = 0.0f;
  const float ro = ParamFloat(e, pid::kRingOutline) / 100.0f;
  // The broad ring: the outline covers the whole radius.
  ring.borderThickness = 1.0f;
  ring.borderSmooth = 1.0f;
  ring.edgeSmooth = 0.005f / std::max(ring.scaleX, ring.scaleY) + lvmath::MaxF(ro * 0.5f - 0.05f, 0.0f);
  ring.borderIntensity = B * 0.0003f * rb * g;
  int32_t result = DrawCircle(r, &ring);
  if (result != 0) return result;
  // The thin bright rim, on the record as the broad ring left it.
  ring.borderThickness = ro;
  ring.borderSmooth = 1.0f;
  ring.edgeSmooth = 0.005f / std::max(ring.scaleX, ring.scaleY) + ro;
  ring.borderIntensity *= 4.0f;
  ring.outlineIntensityOffset *= 4.0f;
  result = DrawCircle(r, &ring);
  if (result != 0) return result;

  core.sides = 4;
  core.roundness = -ParamFloat(e, pid::kCoreRoundness) / 100.0f - 0.001f;
  core.notching = 0.0f;
  core.orientation = 0.5f * lvmath::kPi;
  const ParamXY coreScale = ParamPoint(e, pid::kCoreScale);
  core.scaleX *= (1.0f + 0.3f * a) * d * coreScale.x * 0.006f;
  core.scaleY *= (1.0f - 0.3f * a) * d * coreScale.y * 0.006f;
  core.distortion = lvmath::MinF(ParamFloat(e, pid::kCoreDistortion) / 100.0f * a * 1.5f, 1.0f);
  core.scaleOffset *= 0.12f;
  FaceTheLight(&core);
  core.brightness = 0.0f;
  // Dark at the centre, full strength from a = 0.44 on.
  const float k = lvmath::ClampNan(2.5f * a - 0.1f, 0.0f, 1.0f) * ParamFloat(e, pid::kCoreBrightness) * 0.05f;
  core.outlineIntensityOffset = core.brightnessOffset * 0.08f * k * g;
  core.brightnessOffset = 0.0f;
  core.borderThickness = 1.0f;
  core.borderSmooth = 0.5f;
  core.edgeSmooth = 0.5f;
  core.borderIntensity = B * 0.0008f * k * g;
  result = DrawPolygon(r, &core);
  if (result != 0) return result;
  core.scaleX *= 1.3f;
  core.scaleY *= 1.3f;
  core.edgeSmooth = core.borderSmooth = core.borderThickness = 1.0f;
  return DrawPolygon(r, &core);
}
