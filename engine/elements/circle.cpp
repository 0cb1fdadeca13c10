/*
 * Draws a disc with a soft outer edge, optionally hollowed into a ring or given an outline, cut to
 * a sector by the completion and coloured along its radius or ring depth. DrawRingElement turns a
 * Ring element's parameters into a ShapeState and hands it to DrawCircle. DrawCircle places it,
 * finishes the Ring-only values in the record, and sends it either to the GPU circle program or to
 * the CPU rasteriser. On the CPU a quad carries local corner coordinates of ±1, and CircleShader
 * shades each covered pixel, reading the record through its pointer while RasterizeTriangles runs.
 * ShadeSpan picks one of three routes by the flags set in the constructor.
 */
#include "engine/elements/circle.h"

#include <cmath>
#include <iterator>

#include "engine/render/element_params.h"
#include "engine/render/fast_math.h"
#include "engine/render/four_lanes.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/gpu_uniforms.h"

namespace Render {

void CircleShader::Shade(const float* a, float* pixel) const {
  const ShapeState& s = *shape_;
  const float r = lvmath::ApproxLength(a[0], a[1]);
  const float d = 1.0f - r;
  // r is the distance from the centre in local units and d how far inside the rim the pixel lies;
  // dist is d measured in feathering widths, capped at 1 below, and a NaN dist also leaves.
  // Example: edgeSmooth 0.1 and r 0.95 give d 0.05, dist 0.5 and value 0.5 × brightness.
  float dist = d / s.edgeSmooth;
  if (!(dist > 0.0f)) return;  // outside the disc
  dist = lvmath::MinF(dist, 1.0f);
  float value = dist * s.brightness;
  float spectrum = r;
  // For a ring the colour runs across the ring's width instead of the radius: 1 at the rim, 0 at
  // ringThickness inside it. Pixels deeper than ringThickness fade out over insideSmooth. Example:
  // ringThickness 0.2 and insideSmooth 0.05 keep full value at d 0.15 and give 0 at d 0.2.
  if (s.ringThickness > 0.0f) {
    spectrum = 1.0f - d / s.ringThickness;
    value *= lvmath::ClampNan((s.ringThickness - d) / s.insideSmooth, 0.0f, 1.0f);
  } else if (outline_) {
    // b is 1 at the rim and 0 at borderThickness inside it; within that band the outline adds up
    // to outlineIntensity × dist, ramping in over borderSmooth.
    const float b = (s.borderThickness - d) / s.borderThickness;
    if (b >= 0.0f) value += lvmath::MinF(b / s.borderSmooth, 1.0f) * dist * outlineIntensity_;
  }
  if (partial_) {
    // The angle comes from atan2(x, y) on the scaled local position, so it follows the circle's
    // on-screen proportions; it is turned by the completion offset before the cut factor is taken
    // of its size.
    const float angle = WrapAngle(std::atan2(a[0] * scaleX_, a[1] * scaleY_) + completionOffset_);
    value *= CompletionFactor(std::fabs(angle), completion_, s.completionSoftness);
  }
  // Skips the colour lookup for pixels the ring or the cut left dark.
  if (!(value > 0.0f)) return;
  const Float4 color = SpectrumColor(spectrum, s);
  for (int k = 0; k < 3; ++k) pixel[k] += value * color.v[k];
}

void CircleShader::ShadeFourDisc(__m128 a0, __m128 a1, float* pixel) const {
  const ShapeState& s = *shape_;
  // Four-lane copy of Shade used only for plainDisc_, which has no ring, outline, cut or spectrum,
  // so color1 is the colour throughout.
  const __m128 q = _mm_add_ps(_mm_mul_ps(a0, a0), _mm_mul_ps(a1, a1));
  // x * rsqrt(x), and 0 where x is not above 0, as ApproxLength.
  const __m128 r = _mm_and_ps(_mm_mul_ps(q, _mm_rsqrt_ps(q)), _mm_cmpgt_ps(q, _mm_setzero_ps()));
  const __m128 d = _mm_sub_ps(_mm_set1_ps(1.0f), r);
  const __m128 dist = _mm_div_ps(d, _mm_set1_ps(s.edgeSmooth));
  const __m128 inside = _mm_cmpgt_ps(dist, _mm_setzero_ps());
  __m128 value = _mm_mul_ps(_mm_min_ps(dist, _mm_set1_ps(1.0f)), _mm_set1_ps(s.brightness));
  // Zeroes lanes outside the disc and lanes whose value is not above 0, NaN included, matching
  // Shade's two returns.
  value = _mm_and_ps(value, _mm_and_ps(inside, _mm_cmpgt_ps(value, _mm_setzero_ps())));
  alignas(16) float v[4];
  _mm_store_ps(v, value);
  const __m128 color = _mm_setr_ps(s.color1[0], s.color1[1], s.color1[2], 0.0f);
  // Each pixel is four floats; the fourth channel gets value × 0 added.
  for (int k = 0; k < 4; ++k) {
    if (!(v[k] > 0.0f)) continue;
    float* p = pixel + 4 * k;
    _mm_storeu_ps(p, _mm_add_ps(_mm_loadu_ps(p), _mm_mul_ps(_mm_set1_ps(v[k]), color)));
  }
}

LV_ALWAYS_INLINE void CircleShader::ShadeFour(const __m128* a, float* pixel) const {
  using namespace lanes;
  const ShapeState& s = *shape_;
  const __m128 zero = _mm_setzero_ps(), one = Set(1.0f);
  // Four-lane Shade for whole discs with a ring, outline or spectrum colour; it returns at once
  // when no lane is inside.
  const __m128 r = ApproxLength(a[0], a[1]);
  const __m128 d = _mm_sub_ps(one, r);
  __m128 dist = _mm_div_ps(d, Set(s.edgeSmooth));
  const __m128 inside = _mm_cmpgt_ps(dist, zero);
  if (_mm_movemask_ps(inside) == 0) return;
  dist = _mm_min_ps(dist, one);
  __m128 value = _mm_mul_ps(dist, Set(s.brightness));
  __m128 spectrum = r;
  if (s.ringThickness > 0.0f) {
    spectrum = _mm_sub_ps(one, _mm_div_ps(d, Set(s.ringThickness)));
    const __m128 inner = _mm_div_ps(_mm_sub_ps(Set(s.ringThickness), d), Set(s.insideSmooth));
    // Multiplying by the mask of inner > 0 stands in for ClampNan's lower bound and its NaN case.
    value = _mm_mul_ps(value, _mm_and_ps(_mm_min_ps(inner, one), _mm_cmpgt_ps(inner, zero)));
  } else if (outline_) {
    const __m128 b = _mm_div_ps(_mm_sub_ps(Set(s.borderThickness), d), Set(s.borderThickness));
    const __m128 edge =
        _mm_mul_ps(_mm_mul_ps(_mm_min_ps(_mm_div_ps(b, Set(s.borderSmooth)), one), dist), Set(outlineIntensity_));
    value = _mm_add_ps(value, _mm_and_ps(edge, _mm_cmpge_ps(b, zero)));
  }
  // Lanes outside the disc can carry a negative dist or an outline term, so they are cleared here
  // before the colour is looked up.
  value = _mm_and_ps(value, inside);
  if (_mm_movemask_ps(_mm_cmpgt_ps(value, zero)) == 0) return;
  __m128 rgb[3];
  Spectrum(s).Color(spectrum, rgb);
  AddFour(pixel, value, rgb);
}

void CircleShader::ShadeSpan(const RasterSpan& span) const {
  // A cut disc goes per pixel because only Shade applies the completion.
  if (plainDisc_)
    ShadeSpanByFour(*this, span, [this](__m128 x, __m128 y, float* pixel) LV_INLINE_LAMBDA { ShadeFourDisc(x, y, pixel); });
  else if (partial_)
    ShadeSpanPerPixel(*this, span);
  else
    ShadeSpanFour(span, [this](const __m128* a, float* pixel) LV_INLINE_LAMBDA { ShadeFour(a, pixel); });
}

}  // namespace Render

namespace {

constexpr int32_t kElementTypeRing = 6;

void DrawCircleGpu(FlareRenderer* r, const ShapeState& s, const ShapePlacement& at) {
  // The offset is taken against 0.5 × pi here, whereas the CPU path uses at.angle. The rotation
  // goes as cos, -sin and the angle itself.
  const float k = CompletionOffset(r, s, at, 0.5f * lvmath::kPi);
  const float rotation[3] = {std::cos(at.angle), -std::sin(at.angle), at.angle};
  GpuUniform uniforms[15 + kSpectrumUniformCount] = {
      GpuVec2("circlePos", at.position.x, at.position.y),
      GpuVec2("circleScale", at.scaleX, at.scaleY),
      GpuFloat("circleSmooth", s.edgeSmooth),
      GpuFloat("circleBrightness", s.brightness),
      GpuFloat("circleChroma", s.ringThickness),
      GpuVec3("circleRotation", rotation),
      GpuFloat("circleConvex", at.shear),
      GpuFloat("borderThick", at.outline ? s.borderThickness : 0.0f),
      GpuFloat("borderIntensity", at.outlineIntensity),
      GpuFloat("borderSmooth", s.borderSmooth),
      GpuFloat("insideSmooth", s.insideSmooth),
      GpuFloat("aspectRatio", s.aspect),
      GpuFloat("completion", at.completion),
      GpuFloat("compSoft", s.completionSoftness),
      GpuFloat("compOffset", k),
  };
  // The spectrum uniforms fill the slots after the 15 named ones.
  SpectrumUniforms(s, uniforms + 15);
  GpuDrawQuad(r, kProgramCircle, uniforms, std::size(uniforms), WholeBuffer(r));
}

void DrawCircleCpu(FlareRenderer* r, const ShapeState& s, const ShapePlacement& at) {
  // Without scratch vertices nothing is drawn.
  if (r->cpu.scratchVertices == nullptr) return;
  const float k = CompletionOffset(r, s, at, at.angle);
  const float sn = std::sin(at.angle), cs = std::cos(at.angle);
  static const float kCorners[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    // Each corner of the scaled square is rotated by the angle, stretched in x by aspect, sheared
    // by y and moved to the position. Its attributes stay the unrotated ±1 corner, so the shader
    // sees local units. Example: angle 0, scales 0.1 and corner (1, 1) land at (0.1 × aspect + 0.1
    // × shear + x, 0.1 + y).
    const float lx = kCorners[i][0] * at.scaleX, ly = kCorners[i][1] * at.scaleY;
    const float x = lx * cs + ly * sn, y = ly * cs - lx * sn;
    r->cpu.scratchVertices[i] = {
        x * s.aspect + y * at.shear + at.position.x, y + at.position.y, {kCorners[i][0], kCorners[i][1], 0.0f, 0.0f}};
  }
  Render::CircleShader shader(&s, at.outline, at.completion, k, at.outlineIntensity, at.scaleX, at.scaleY);
  // Four vertices drawn as a fan make two triangles covering the quad.
  RasterizeTriangles(r, shader, 0, 4, kRasterFan);
}

}  // namespace

int32_t DrawCircle(FlareRenderer* r, ShapeState* s) {
  if (ShapeShowsNothing(*s, true)) return 0;
  const ShapePlacement at = PlaceShape(r, s);
  // Ring-only finishing writes into the caller's record after placement.
  if (s->element != nullptr && s->element->type == kElementTypeRing) {
    if (!s->excludeFromMatte) s->brightness *= MatteFade(r, s->startRangeOffset);
    // The trigger grows the thickness by thicknessOffset percent, capped at 1; a thickness not
    // above 0, NaN included, draws nothing.
    s->ringThickness = lvmath::MinF(s->triggerValue * s->thicknessOffset / 100.0f + s->ringThickness, 1.0f);
    if (!(s->ringThickness > 0.0f)) return 0;
    // Both feathers become fractions of the ring's width plus 0.01, which keeps them above 0 for
    // non-negative feathering. Example: thickness 0.2 and edgeSmooth 0.49 give 0.108.
    s->insideSmooth = s->ringThickness * s->insideSmooth + 0.01f;
    s->edgeSmooth = s->ringThickness * s->edgeSmooth + 0.01f;
  }
  if (r->frame.gpuActive)
    DrawCircleGpu(r, *s, at);
  else
    DrawCircleCpu(r, *s, at);
  return 0;
}

int32_t DrawRingElement(FlareRenderer* r, const FlareElement* e) {
  ShapeState s{};
  ComputeElementState(r, e, &s);
  s.autoRotate = ParamChoice(e, pid::kAutoRotate);
  const float ignoreRotation = ParamOn(e, pid::kIgnoreGlobalRotation) ? 1.0f : 0.0f;
  // Degrees become radians with the sign flipped, less the flare's rotation unless Ignore Global
  // Rotation is on. Example: 90 with a flare rotation of 0 gives -pi/2.
  s.rotation = ParamFloat(e, pid::kRotation) * (-lvmath::kPi / 180.0f) - (1.0f - ignoreRotation) * r->flare.rotation;
  // A scale of 100 multiplies the record's scales by 0.2.
  const float scale = ParamFloat(e, pid::kScale) * 0.002f;
  s.scaleX *= scale;
  s.scaleY *= scale;
  s.scaleOffset *= 0.2f;
  s.brightness *= ParamFloat(e, pid::kBrightness) * 0.001f;
  s.brightnessOffset *= 0.1f;
  s.ringThickness = ParamFloat(e, pid::kRingThickness) / 100.0f;
  s.edgeSmooth = ParamFloat(e, pid::kOutsideFeathering) * 0.0049f;
  s.insideSmooth = ParamFloat(e, pid::kInsideFeathering) * 0.0049f;
  s.convex = ParamFloat(e, pid::kConvexRoundness) / 100.0f;
  s.completion = CompletionLimit(ParamFloat(e, pid::kCompletion));
  s.completionSoftness = CompletionSoftness(ParamFloat(e, pid::kCompletionFeathering));
  s.completionRotation = ParamFloat(e, pid::kCompletionRotation) * lvmath::kPi / 180.0f;
  s.autoRotateCompletion = ParamChoice(e, pid::kAutoRotateCompletion);
  return DrawCircle(r, &s);
}
