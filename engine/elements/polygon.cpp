/*
 * Draws polygon objects for the shaped elements, as a triangle fan on the CPU or through uniforms
 * to a GPU fan program. DrawPolygon clamps the side count, works out how many rim steps a rounded
 * or notched outline needs, and picks the path by r->frame.gpuActive. On the CPU, RimPoint gives
 * each rim vertex of the unit polygon, which is then scaled, rotated, sheared and moved into
 * place. IrisShader shades the fan one pixel or four at a time, using the same edge, outline,
 * completion and spectrum terms in both forms.
 */
#include "engine/elements/polygon.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/render/fast_math.h"
#include "engine/render/four_lanes.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/gpu_uniforms.h"

namespace Render {

// a[2] is 1 at the centre vertex and 0 on the rim, so the value ramps up across the edgeSmooth
// band inward from the rim. a[0] and a[1] carry the rim angle's sine and cosine for the completion
// test.
void IrisShader::Shade(const float* a, float* pixel) const {
  const ShapeState& s = *shape_;
  const float centre = a[2];
  float dist = centre / s.edgeSmooth;
  dist = dist > 0.0f ? lvmath::MinF(dist, 1.0f) : 0.0f;
  float value = dist * s.brightness;
  if (outline_) {
    // b reaches 0 where centre equals borderThickness, so the outline covers the ring within
    // borderThickness of the rim.
    const float b = (s.borderThickness - centre) / s.borderThickness;
    if (b >= 0.0f) value += lvmath::MinF(b / s.borderSmooth, 1.0f) * dist * outlineIntensity_;
  }
  if (partial_) value *= CompletionFactor(std::fabs(std::atan2(a[0], a[1])), completion_, s.completionSoftness);
  if (!(value > 0.0f)) return;
  // The spectrum coordinate is 0 at the centre and 1 on the rim.
  const Float4 color = SpectrumColor(1.0f - centre, s);
  for (int k = 0; k < 3; ++k) pixel[k] += value * color.v[k];
}

void IrisShader::ShadeSpan(const RasterSpan& span) const {
  const ShapeState& s = *shape_;
  const lanes::Spectrum spectrum(s);
  ShadeSpanFour(span, [&](const __m128* a, float* pixel) LV_INLINE_LAMBDA {
    using namespace lanes;
    const __m128 centre = a[2];
    __m128 dist = _mm_div_ps(centre, Set(s.edgeSmooth));
    // The mask zeroes lanes whose dist is not above 0, NaN included, matching the clamp in Shade.
    dist = _mm_and_ps(_mm_min_ps(dist, Set(1.0f)), _mm_cmpgt_ps(dist, _mm_setzero_ps()));
    __m128 value = _mm_mul_ps(dist, Set(s.brightness));
    if (outline_) {
      const __m128 b = _mm_div_ps(_mm_sub_ps(Set(s.borderThickness), centre), Set(s.borderThickness));
      const __m128 edge =
          _mm_mul_ps(_mm_mul_ps(_mm_min_ps(_mm_div_ps(b, Set(s.borderSmooth)), Set(1.0f)), dist), Set(outlineIntensity_));
      // The comparison mask adds the outline only in lanes where b ≥ 0.
      value = _mm_add_ps(value, _mm_and_ps(edge, _mm_cmpge_ps(b, _mm_setzero_ps())));
    }
    if (partial_)
      value = _mm_mul_ps(value, CompletionFade(AbsAtan2(a[0], a[1]), completion_,
                                               (6.28318530718f - completion_) * s.completionSoftness));
    // Skips the colour work when no lane of the four is lit.
    if (_mm_movemask_ps(_mm_cmpgt_ps(value, _mm_setzero_ps())) == 0) return;
    __m128 rgb[3];
    spectrum.Color(_mm_sub_ps(Set(1.0f), centre), rgb);
    AddFour(pixel, value, rgb);
  });
}

}  // namespace Render

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Rounding or notching switch RimPoint from the plain regular polygon to the interpolated outline.
bool Rounded(const ShapeState& s) {
  return s.roundness != 0.0f || s.notching != 0.0f;
}

// Rim point of step `step` (0 .. T) before scaling: unit polygon.
void RimPoint(const ShapeState& s, int32_t sides, int32_t steps, int32_t step, float* x, float* y) {
  // Example: with 6 steps and orientation 0, step 1 lies at 60°.
  float angle = static_cast<float>(step) * kTwoPi / static_cast<float>(steps) + s.orientation;
  if (!Rounded(s)) {
    *x = std::sin(angle);
    *y = std::cos(angle);
    return;
  }
  // Integer division picks the side this step falls on; for example, 4 sides, 24 steps and step 7
  // give side 1.
  const int32_t side = step * sides / steps;
  const float corner = kTwoPi / static_cast<float>(sides);
  const float k0 = static_cast<float>(side) * corner + s.orientation;
  const float k1 = static_cast<float>(side + 1) * corner + s.orientation;
  // The last step of a side jumps to just short of the next corner.
  if ((step + 1) * sides / steps != side && s.notching != 0.0f) angle = k1 - std::fabs(s.notching * 0.05f);
  // delta runs 0..1 from corner k0 to corner k1. The straight chord point is then blended towards
  // the circle point by roundness.
  const float delta = (angle - k0) / corner;
  const float q = delta * s.notching * 0.1f + 1.0f;
  float bx =
      (std::sin(k0) * (1.0f - delta) + std::sin(k1) * delta) * (1.0f - s.roundness) + std::sin(angle) * s.roundness;
  // Distortion bends only x, and stretches positive x by 1 + distortion but negative x by only 1 −
  // distortion / 2.
  bx = bx * (bx * bx * s.distortion + 1.0f - s.distortion);
  bx *= bx >= 0.0f ? 1.0f + s.distortion : 1.0f - 0.5f * s.distortion;
  const float by =
      (std::cos(k0) * (1.0f - delta) + std::cos(k1) * delta) * (1.0f - s.roundness) + std::cos(angle) * s.roundness;
  *x = bx * q;
  *y = by * q;
}

void DrawPolygonGpu(FlareRenderer* r, const ShapeState& s, const ShapePlacement& at, int32_t sides, int32_t steps) {
  const float k = CompletionOffset(r, s, at, 0.5f * lvmath::kPi);
  const float rotation[3] = {std::cos(at.angle), -std::sin(at.angle), at.angle};
  GpuUniform uniforms[18 + kSpectrumUniformCount] = {
      GpuVec2("irisPos", at.position.x, at.position.y),
      GpuVec2("irisScale", at.scaleX, at.scaleY),
      GpuVec2("irisData", s.edgeSmooth, s.brightness),
      GpuInt("irisSides", sides),
      GpuInt("irisTotalSides", steps),
      GpuVec3("irisRotation", rotation),
      GpuFloat("irisRoundness", s.roundness),
      GpuFloat("irisNotching", s.notching),
      GpuFloat("irisOrient", s.orientation),
      GpuFloat("irisConvex", at.shear),
      GpuFloat("irisDistort", s.distortion),
      GpuFloat("aspectRatio", s.aspect),
      GpuFloat("borderThick", at.outline ? s.borderThickness : 0.0f),
      GpuFloat("borderIntensity", at.outlineIntensity),
      GpuFloat("borderSmooth", s.borderSmooth),
      GpuFloat("completion", at.completion),
      GpuFloat("compSoft", s.completionSoftness),
      GpuFloat("compOffset", k),
  };
  SpectrumUniforms(s, uniforms + 18);
  // steps + 2 vertices: the centre, then steps + 1 rim points, the last closing the fan.
  GpuDrawFan(r, kProgramIris, uniforms, std::size(uniforms), steps + 2);
}

void DrawPolygonCpu(FlareRenderer* r, const ShapeState& s, const ShapePlacement& at, int32_t sides, int32_t steps) {
  RasterVertex* v = r->cpu.scratchVertices;
  if (v == nullptr) return;
  const float k = CompletionOffset(r, s, at, 0.0f);
  const float sn = std::sin(at.angle), cs = std::cos(at.angle);
  // The centre vertex carries a[2] = 1; the rim vertices carry 0.
  v[0] = {at.position.x, at.position.y, {0.0f, 0.0f, 1.0f, 0.0f}};
  // Running to steps + 1 makes the last rim point a full turn after step 0, at the same position,
  // which closes the fan.
  for (int32_t i = 1; i <= steps + 1; ++i) {
    float ux, uy;
    RimPoint(s, sides, steps, i - 1, &ux, &uy);
    const float x = ux * at.scaleX, y = uy * at.scaleY;
    // The rim point's screen angle plus the completion offset, passed as sine and cosine for the
    // shader's completion test.
    const float alpha = std::atan2(x, y) + at.angle + k;
    const float rx = x * cs + y * sn, ry = y * cs - x * sn;
    v[i] = {rx * s.aspect + ry * at.shear + at.position.x,
            ry + at.position.y,
            {std::sin(alpha), std::cos(alpha), 0.0f, 0.0f}};
  }
  // A three-sided polygon bowed far inwards folds over itself and some of
  // its triangles turn round; the GPU fills both orientations always.
  const bool folded = sides == 3 && s.roundness <= -0.7f;
  if (folded) r->cpu.rasterFlags = 1 | kRasterBothOrientations;
  Render::IrisShader shader(&s, at.outline, at.completion, at.outlineIntensity);
  RasterizeTriangles(r, shader, 0, steps + 2, kRasterFan);
  // The flag is reset so the both-orientations bit does not carry over into later draws.
  r->cpu.rasterFlags = 1;
}

}  // namespace

int32_t PolygonSidesInRange(int32_t sides) {
  return std::clamp(sides, 3, 16);
}

// Plain polygons need one step per side. Example: 6 rounded sides without notching give 6 × (1 +
// 10 − 3) = 48 steps, and with notching 6 × 9 = 54.
int32_t PolygonRimSteps(int32_t sides, float roundness, float notching) {
  const int32_t n = PolygonSidesInRange(sides);
  if (roundness == 0.0f && notching == 0.0f) return n;
  const int32_t s = notching != 0.0f ? 11 : 10;
  return n * (1 + s - n / 2);
}

int32_t DrawPolygon(FlareRenderer* r, ShapeState* s) {
  if (ShapeShowsNothing(*s, true)) return 0;
  const ShapePlacement at = PlaceShape(r, s);
  const int32_t sides = PolygonSidesInRange(s->sides);
  const int32_t steps = PolygonRimSteps(sides, s->roundness, s->notching);
  if (r->frame.gpuActive)
    DrawPolygonGpu(r, *s, at, sides, steps);
  else
    DrawPolygonCpu(r, *s, at, sides, steps);
  // Always returns 0, so polygon objects never stop the object loop in DrawObjects.
  return 0;
}
