/*
 * Turns a glow element's parameters into a GlowState and draws it, either through the GPU seam or
 * by rasterising one fan quad on the CPU. DrawGlowElement scales and normalises the state that
 * ComputeElementState fills. DrawGlow then places it, evaluates its trigger, trades brightness for
 * size, picks the rotation and clips the drawing to the pixel box the glow can reach. Each path
 * returns 0, whether or not anything was drawn.
 */
#include "engine/render/glow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/element_drawers.h"
#include "engine/render/element_params.h"
#include "engine/render/fast_math.h"
#include "engine/render/gpu_seam.h"

int32_t DrawGlowElement(FlareRenderer* r, const FlareElement* e) {
  GlowState glow{};
  ComputeElementState(r, e, &glow);
  const float scale = ParamFloat(e, pid::kScale) * 0.002f;
  glow.scaleX *= scale;
  glow.scaleY *= scale;
  glow.scaleOffset *= 0.2f;
  glow.brightnessOffset *= 0.8f;
  glow.brightness *= ParamFloat(e, pid::kBrightness) * 0.008f;

  const float gamma = ParamFloat(e, pid::kGamma);
  // The negated test also rejects a NaN gamma; the floor keeps inverseGamma at most 20.
  if (!(gamma >= 0.05f)) return 0;
  glow.inverseGamma = 1.0f / gamma;

  // The colour's largest channel moves into brightness: (0.5, 0.25, 0) becomes (1, 0.5, 0) and
  // brightness is halved; a colour with no positive channel draws nothing.
  const float m = std::max(std::max(glow.color1[0], glow.color1[1]), glow.color1[2]);
  if (!(m > 0.0f)) return 0;
  for (int k = 0; k < 3; ++k) glow.color1[k] /= m;
  glow.brightness *= m;

  glow.gradientLoops *= 0.2f;
  const float ignoreRotation = ParamOn(e, pid::kIgnoreGlobalRotation) ? 1.0f : 0.0f;
  glow.glowAngle = r->flareRotation * (1.0f - ignoreRotation) + ParamFloat(e, pid::kRotation) * lvmath::kPi / 180.0f;
  glow.autoRotate = ParamChoice(e, pid::kAutoRotate);
  return DrawGlow(r, &glow);
}

int32_t DrawGlow(FlareRenderer* r, GlowState* g) {
  if ((g->scaleX <= 0.0f || g->scaleY <= 0.0f || g->brightness <= 0.0f) && !g->triggerActive) return 0;
  const Float2 P = ElementPosition(r, *g);
  EvaluateTrigger(r, g, P);

  float a = g->brightness;
  if (!g->excludeFromMatte) a *= MatteFade(r, g->startRangeOffset);
  if (!(a > 0.0f)) return 0;
  // Above 1 the glow brightens; below it keeps full brightness and shrinks.
  if (a > 1.0f) {
    // The branches meet at a = 1: a = 2 gives 2 x 1.5 = 3, while a = 0.5 keeps a = 1 and scales
    // the size by 0.175 + 0.15 = 0.325.
    a = a * (0.5f * a + 0.5f);
  } else {
    const float k = 0.7f * a * a + 0.3f * a;
    g->scaleX *= k;
    g->scaleY *= k;
    a = 1.0f;
  }

  float theta = g->triggerValue * g->rotationOffset + g->glowAngle;
  if (g->autoRotate == 1 || g->autoRotate == 2) {
    const Float2 T = g->autoRotate == 1 ? r->lightPosition : r->flareCenter;
    const float dx = P.x - T.x + r->originOffset.x;
    const float dy = P.y - T.y + r->originOffset.y;
    // The turn is skipped when the glow sits exactly on its target, where atan2(0, 0) gives no
    // direction.
    if (dx != 0.0f || dy != 0.0f) theta += -lvmath::kPi - std::atan2(dx, dy * r->layerAspect);
  }

  // Distance at which the glow falls to the 0.005 cut-off.
  const float reach = a * std::pow(0.005f, -1.0f / g->inverseGamma);
  const float e = 2.0f * (reach - 0.5f);
  const float ex = e * g->scaleX, ey = e * g->scaleY;
  const float s = std::sin(theta), c = std::cos(theta);
  const float hx = (std::fabs(c * ex) + std::fabs(s * ey)) * g->aspect;
  const float hy = std::fabs(s * ex) + std::fabs(c * ey);
  const float lw = static_cast<float>(r->layerWidth), lh = static_cast<float>(r->layerHeight);
  // Layer units times the layer size give buffer pixels, clamped to the buffer; a glow wholly off
  // the buffer leaves an empty box.
  const IntRect box = {lvmath::TruncClamped((P.x - hx) * lw, 0, r->bufferWidth),
                       lvmath::TruncClamped((P.y - hy) * lh, 0, r->bufferHeight),
                       lvmath::TruncClamped((P.x + hx) * lw, 0, r->bufferWidth),
                       lvmath::TruncClamped((P.y + hy) * lh, 0, r->bufferHeight)};
  if (box.xmin >= box.xmax || box.ymin >= box.ymax) return 0;

  if (r->gpuActive) {
    GpuDrawGlow(r, *g, P, a, theta, box);
    return 0;
  }
  if (r->scratchVertices == nullptr) return 0;
  // A quad over the whole layer; the clip box limits the drawing.
  static const float kCorners[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    RasterVertex& v = r->scratchVertices[i];
    v.x = kCorners[i][0];
    v.y = kCorners[i][1];
    const float qx = (v.x - P.x) / g->aspect, qy = v.y - P.y;
    v.a[0] = (c * qx + s * qy) / g->scaleX * 0.5f;
    v.a[1] = (c * qy - s * qx) / g->scaleY * 0.5f;
    v.a[2] = v.a[3] = 0.0f;
  }
  // The clip box confines the full-layer quad to the reachable pixels, and is put back afterwards
  // so later elements draw unclipped.
  r->clipRect = box;
  Render::GlowShader shader(g, a);
  RasterizeTriangles(r, shader, 0, 4, kRasterFan);
  r->clipRect = r->fullRect;
  return 0;
}
