/*
 * Fills, places and draws a Glow element on either path. SetUpGlow reads the parameters into a
 * GlowState and must run before PlaceGlow, which needs its inverse gamma and normalised colour.
 * PlaceGlow then triggers the glow, folds the matte fade into brightness, picks its angle and
 * finds the pixel box it can reach. Both drawers share these two steps. RasterizeGlow then feeds
 * GlowShader a layer-wide quad clipped to the box, while the GPU drawer passes the same values to
 * the glow program over the box.
 */
#include "engine/elements/glow.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/render/element_params.h"
#include "engine/render/fast_math.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/gpu_uniforms.h"

bool SetUpGlow(const FlareRenderer* r, const FlareElement* e, GlowState* glow) {
  ComputeElementState(r, e, glow);
  const float scale = ParamFloat(e, pid::kScale) * 0.002f;
  glow->scaleX *= scale;
  glow->scaleY *= scale;
  glow->scaleOffset *= 0.2f;
  glow->brightnessOffset *= 0.8f;
  glow->brightness *= ParamFloat(e, pid::kBrightness) * 0.008f;

  const float gamma = ParamFloat(e, pid::kGamma);
  // A gamma below 0.05, or NaN, shows nothing.
  if (!(gamma >= 0.05f)) return false;
  glow->inverseGamma = 1.0f / gamma;

  // The colour is scaled so its largest channel is 1, and that channel moves into brightness:
  // (0.5, 0.25, 0) becomes (1, 0.5, 0) with brightness halved. A black or NaN maximum shows
  // nothing.
  const float m = std::max(std::max(glow->color1[0], glow->color1[1]), glow->color1[2]);
  if (!(m > 0.0f)) return false;
  for (int k = 0; k < 3; ++k) glow->color1[k] /= m;
  glow->brightness *= m;

  glow->gradientLoops *= 0.2f;
  const float ignoreRotation = ParamOn(e, pid::kIgnoreGlobalRotation) ? 1.0f : 0.0f;
  glow->glowAngle = r->flare.rotation * (1.0f - ignoreRotation) + ParamFloat(e, pid::kRotation) * lvmath::kPi / 180.0f;
  glow->autoRotate = ParamChoice(e, pid::kAutoRotate);
  return true;
}

bool PlaceGlow(const FlareRenderer* r, GlowState* g, GlowPlacement* out) {
  // An untriggered glow with no size or no brightness is dropped before its trigger is evaluated.
  if ((g->scaleX <= 0.0f || g->scaleY <= 0.0f || g->brightness <= 0.0f) && !g->triggerActive) return false;
  const Float2 P = ElementPosition(r, *g);
  EvaluateTrigger(r, g, P);

  float a = g->brightness;
  if (!g->excludeFromMatte) a *= MatteFade(r, g->startRangeOffset);
  if (!(a > 0.0f)) return false;
  // Above 1 the glow brightens; below it keeps full brightness and shrinks.
  if (a > 1.0f) {
    // Example: an a of 2 gives 3; an a of 0.5 gives scales × 0.325 and brightness 1. Both branches
    // meet at a = 1.
    a = a * (0.5f * a + 0.5f);
  } else {
    const float k = 0.7f * a * a + 0.3f * a;
    g->scaleX *= k;
    g->scaleY *= k;
    a = 1.0f;
  }

  float theta = g->triggerValue * g->rotationOffset + g->glowAngle;
  if (g->autoRotate == 1 || g->autoRotate == 2) {
    const Float2 T = g->autoRotate == 1 ? r->flare.lightPosition : r->flare.center;
    const float dx = P.x - T.x + r->frame.originOffset.x;
    const float dy = P.y - T.y + r->frame.originOffset.y;
    // This is skipped when the glow sits exactly on its reference, where it has no direction.
    if (dx != 0.0f || dy != 0.0f) theta += -lvmath::kPi - std::atan2(dx, dy * r->frame.layerAspect);
  }

  // Distance at which the glow falls to the 0.005 cut-off.
  const float reach = a * std::pow(0.005f, -1.0f / g->inverseGamma);
  // The shader's value reaches 0 where a / (d + 0.5) equals 0.005 to the power gamma, so the
  // cut-off distance is reach - 0.5. The attributes are half the offset over scale, so the layer
  // extent is twice that distance times the scale, and hx, hy bound the rotated ellipse.
  const float e = 2.0f * (reach - 0.5f);
  const float ex = e * g->scaleX, ey = e * g->scaleY;
  const float s = std::sin(theta), c = std::cos(theta);
  const float hx = (std::fabs(c * ex) + std::fabs(s * ey)) * g->aspect;
  const float hy = std::fabs(s * ex) + std::fabs(c * ey);
  const FrameState& f = r->frame;
  const float lw = static_cast<float>(f.layerWidth), lh = static_cast<float>(f.layerHeight);
  // The box is truncated to pixels and clamped to the buffer; an empty box means the glow reaches
  // nothing.
  const IntRect box = {lvmath::TruncClamped((P.x - hx) * lw, 0, f.bufferWidth),
                       lvmath::TruncClamped((P.y - hy) * lh, 0, f.bufferHeight),
                       lvmath::TruncClamped((P.x + hx) * lw, 0, f.bufferWidth),
                       lvmath::TruncClamped((P.y + hy) * lh, 0, f.bufferHeight)};
  if (box.xmin >= box.xmax || box.ymin >= box.ymax) return false;
  *out = {P, a, theta, box};
  return true;
}

int32_t RasterizeGlow(FlareRenderer* r, const GlowState& g, const GlowPlacement& at) {
  if (r->cpu.scratchVertices == nullptr) return 0;
  // A quad over the whole layer; the clip box limits the drawing.
  static const float kCorners[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  const float s = std::sin(at.angle), c = std::cos(at.angle);
  for (int i = 0; i < 4; ++i) {
    RasterVertex& v = r->cpu.scratchVertices[i];
    v.x = kCorners[i][0];
    v.y = kCorners[i][1];
    // Each corner's attributes undo the placement: offset from the centre, aspect removed, turned
    // by -angle, divided by scale and halved.
    const float qx = (v.x - at.position.x) / g.aspect, qy = v.y - at.position.y;
    v.a[0] = (c * qx + s * qy) / g.scaleX * 0.5f;
    v.a[1] = (c * qy - s * qx) / g.scaleY * 0.5f;
    v.a[2] = v.a[3] = 0.0f;
  }
  // The clip rect is restored after drawing, so later draws see the full buffer.
  r->cpu.clipRect = at.box;
  Render::GlowShader shader(&g, at.brightness);
  RasterizeTriangles(r, shader, 0, 4, kRasterFan);
  r->cpu.clipRect = r->cpu.fullRect;
  return 0;
}

int32_t DrawGlowElement(FlareRenderer* r, const FlareElement* e) {
  GlowState glow{};
  GlowPlacement at;
  if (!SetUpGlow(r, e, &glow) || !PlaceGlow(r, &glow, &at)) return 0;
  return RasterizeGlow(r, glow, at);
}

int32_t DrawGlowElementGpu(FlareRenderer* r, const FlareElement* e) {
  GlowState glow{};
  GlowPlacement at;
  if (!SetUpGlow(r, e, &glow) || !PlaceGlow(r, &glow, &at)) return 0;
  // The glow program computes per pixel what GlowShader computes.
  GpuUniform uniforms[6 + kSpectrumUniformCount] = {
      GpuVec2("glowPos", at.position.x, at.position.y),
      GpuVec2("glowScale", 1.0f / glow.scaleX, 1.0f / glow.scaleY),
      GpuVec2("glowRotation", std::cos(at.angle), -std::sin(at.angle)),
      GpuFloat("aspectRatio", glow.aspect),
      GpuFloat("glowGamma", glow.inverseGamma),
      GpuFloat("glowBrightness", at.brightness),
  };
  SpectrumUniforms(glow, uniforms + 6);
  GpuDrawQuad(r, kProgramGlow, uniforms, std::size(uniforms), at.box);
  return 0;
}
