/*
 * Draws the Hoop element, either on the CPU rasterizer or on the GPU, from one shared setup.
 * DrawHoops turns the element's parameters into a HoopState and fills a per-side random table from
 * the flare's shared generator, which it seeds for each element. It then asks PlaceHoop for
 * position, brightness and scale; if that returns false, nothing is drawn. The CPU path builds
 * vertices side by side through SideOf and rasterizes them with a plain or a spectrum shader. The
 * GPU path sends the same values as uniforms and sends the table in batches of kGpuSideBatch
 * sides, reading it through h.random while the vector is still alive.
 */
#include "engine/elements/hoop.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/elements/element_motion.h"
#include "engine/render/element_params.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/gpu_uniforms.h"

namespace {

// Upper bound handed to ObjectCount, so the random table never exceeds 2 × 1001 floats.
constexpr int32_t kMostSides = 1000;    // the top of "Complexity"
// Sides per GPU draw; each batch uploads 2 × n floats of the random table into that array, so n
// must not exceed its size.
constexpr int32_t kGpuSideBatch = 150;  // the programs' `hoopOpacity` array

// A dash's two triangles, as (along, across).
constexpr float kDashCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};

// Computed once by PlaceHoop and read by both draw paths. scaleX and scaleY are the element's
// scales multiplied by the light's distance from the centre, and c and s are the cosine and sine
// of minus the light's angle.
struct HoopPlacement {
  Float2 position;
  float brightness;  // the hoop's, from the element's and the light's distance
  float scaleX, scaleY;
  float c, s;  // turned with the light around the centre
};

// False when the hoop draws nothing: dark, or the light on the centre.
bool PlaceHoop(const FlareRenderer* r, HoopState* h, HoopPlacement* out) {
  // EvaluateTrigger receives the state mutably and runs before h->brightness is read below.
  const Float2 P = ElementPosition(r, *h);
  EvaluateTrigger(r, h, P);
  float b = h->brightness;
  if (!h->excludeFromMatte) b *= MatteFade(r, h->startRangeOffset);
  // The negated test also rejects NaN, not only zero or negative brightness.
  if (!(b > 0.0f)) return false;
  const Float2 L = r->flare.lightPosition, C = r->flare.center;
  // Dividing the horizontal part by the layer aspect measures distance and angle in units of layer
  // height.
  const float vx = (L.x - C.x) / r->frame.layerAspect, vy = L.y - C.y;
  const float D = lvmath::ApproxLength(vx, vy);
  // atan2 takes x first here, so phi is measured from the +y axis towards +x, matching the sin/cos
  // pairing that SideOf uses.
  const float phi = std::atan2(vx, vy);
  // Full brightness once the light is half the layer's height from the centre.
  const float B = (b * 0.075f + 0.425f) * std::min(2.0f * D, 1.0f) * std::min(b, 1.0f);
  // Example: b = 1 and D = 0.25 give (0.075 + 0.425) × 0.5 × 1 = 0.25. A light sitting on the
  // centre (D = 0) gives 0, and the hoop is skipped.
  if (!(B > 0.0f)) return false;
  *out = {P, B, D * h->scaleX, D * h->scaleY, std::cos(-phi), std::sin(-phi)};
  return true;
}

// One side of the hoop: where it meets the circle, its ray's direction,
// length factor and opacity.
struct HoopSide {
  float cx, cy;  // on the circle, from the element
  float ax, ay;  // unit direction away from the element, in pixels
  float lengthFactor;
  float opacity;
};

// Maps side k of h.sides to an angle deg through an odd fifth-power curve. q = 0 gives 0, q = 1
// gives 2π, and q = 0.5 gives e = 0 and crowded = 0.3 + 0.2 = 0.5, so the middle side sits at π.
HoopSide SideOf(const FlareRenderer* r, const HoopState& h, const HoopPlacement& at, int32_t k) {
  const float twoPi = 2.0f * lvmath::kPi;
  const float q = static_cast<float>(k) / static_cast<float>(h.sides);
  const float e = 2.0f * q - 1.0f, e2 = e * e;
  // The sides crowd opposite the element.
  const float crowded = (e2 * e2 * e * 0.5f + 0.5f) * 0.6f + 0.4f * q;
  // In dash mode, spacing blends between the crowded angle (spacing 1) and evenly spaced sides
  // (spacing 0).
  const float deg = h.continuous ? twoPi * crowded : twoPi * (crowded * h.spacing + q * (1.0f - h.spacing));
  float delta = std::fabs(deg);
  // delta is the side's angular distance from angle 0, folded into 0..π.
  if (delta > lvmath::kPi) delta = std::fabs(twoPi - delta);
  HoopSide side;
  // Rays lengthen away from the element's side: delta 0 gives factor 0, and delta π gives 0.5 ×
  // ln(5π + 1) ≈ 1.41.
  side.lengthFactor = 0.5f * std::log(5.0f * delta + 1.0f);
  side.opacity = 1.0f;
  // Completion below π hides part of the ring. theta is the side's wrapped distance from the
  // rotated completion direction, and beyond completion the opacity falls linearly to 0 over (π −
  // completion) × softness.
  if (h.completion < lvmath::kPi) {
    const float x = lvmath::kPi - deg + h.completionRotation;
    const float theta = std::fabs(std::atan2(std::sin(x), std::cos(x)));
    if (theta > h.completion)
      side.opacity = std::max(0.0f, 1.0f - (theta - h.completion) / ((lvmath::kPi - h.completion) * h.softness));
  }
  side.cx = std::sin(deg) * at.scaleX * h.sizeFactor;
  // At deg 0 both offsets are 0, so the circle passes through the element's position; cos − 1
  // keeps cy at or below 0.
  side.cy = (std::cos(deg) - 1.0f) * at.scaleY * h.sizeFactor;
  // The offsets are scaled by the layer size so the ray direction is taken in pixels, along the
  // line from the element to this rim point.
  const float rho = std::atan2(side.cx * static_cast<float>(r->frame.layerWidth),
                               side.cy * static_cast<float>(r->frame.layerHeight));
  side.ax = std::sin(rho);
  side.ay = std::cos(rho);
  return side;
}

// Builds a shader of the chosen type for this hoop and rasterizes vertices 0 to count − 1 in the
// given mode.
template <class Shader>
void RasterizeWith(FlareRenderer* r, const HoopState& h, float brightness, int32_t count, int32_t mode) {
  Shader shader(&h, brightness);
  RasterizeTriangles(r, shader, 0, count, mode);
}

// Writes into the renderer's scratch vertex buffer, which must hold 2 × (sides + 1) vertices for
// the band or 6 × sides for the dashes.
void RasterizeHoop(FlareRenderer* r, const HoopState& h, const HoopPlacement& at) {
  RasterVertex* v = r->cpu.scratchVertices;
  if (v == nullptr) return;
  const LocalFrame frame{at.position, at.c, at.s, h.aspect};
  int32_t n = 0;
  // The band joins sides 0 to n (side n meets side 0); dashes are drawn for
  // sides 0 to n - 1.
  const int32_t sides = h.continuous ? h.sides + 1 : h.sides;
  for (int32_t k = 0; k < sides; ++k) {
    const HoopSide side = SideOf(r, h, at, k);
    // The table holds 2 × (sides + 1) values, so k = sides, the band's closing side, is still in
    // range.
    const float u = h.random[2 * k], w = h.random[2 * k + 1];
    const float lenX = side.ax * at.scaleX, lenY = side.ay * at.scaleY;
    if (h.continuous) {
      const float reach = (1.0f - u) * h.rayLength * side.lengthFactor;
      // The inner vertex lies on the circle with attribute 0; the outer one lies at the ray tip
      // with attribute 1, and w raises its opacity.
      PutVertex(&v[n++], frame.Place(side.cx, side.cy), 0, side.opacity, 0, 0);
      PutVertex(&v[n++], frame.Place(side.cx + lenX * reach, side.cy + lenY * reach), 1,
                side.opacity * (0.8f + 2.0f * w), 0, 0);
      continue;
    }
    // Perpendicular to the ray and scaled by the dash thickness; it gives each dash its width.
    const float sideX = side.ay * h.dashThickness * 0.02f, sideY = -side.ax * h.dashThickness * 0.02f;
    const float dashLength = h.rayLength * side.lengthFactor * (1.0f - u);
    // w pushes the dash outward along the ray, while u shortens it.
    const float offset = w * side.lengthFactor * h.rayLength;
    for (const auto& corner : kDashCorners) {
      const float along = corner[0], across = corner[1];
      const float x = side.cx + lenX * offset - sideX * 0.5f + along * lenX * dashLength + across * sideX;
      const float y = side.cy + lenY * offset - sideY * 0.5f + along * lenY * dashLength + across * sideY;
      // a0 and a1 run from √2 at one corner to −√2 at the opposite one, so (0, 0) lies in the
      // middle of the dash, where the shader's 1 − length peaks.
      PutVertex(&v[n++], frame.Place(x, y), 1.4142136f * (1.0f - 2.0f * along), 1.4142136f * (1.0f - 2.0f * across),
                side.opacity, along);
    }
  }
  // The band is one strip of side pairs; dashes are independent triangles.
  const int32_t mode = h.continuous ? kRasterStrip : kRasterList;
  // Any non-zero spectrum mode selects the spectrum shader.
  if (h.spectrumMode != 0) {
    RasterizeWith<Render::HoopShaderSpectrum>(r, h, at.brightness, n, mode);
  } else {
    RasterizeWith<Render::HoopShader>(r, h, at.brightness, n, mode);
  }
}

// The programs compute every side from its number; the random pairs travel
// 150 sides at a time.
void DrawHoopOnGpu(FlareRenderer* r, const HoopState& h, const HoopPlacement& at) {
  // Count of hoop uniforms ahead of the spectrum block. uniforms[12] below is hoopOffset, so the
  // order of this list matters.
  constexpr size_t kOwn = 15;
  GpuUniform uniforms[kOwn + kSpectrumUniformCount] = {
      GpuVec2("layerSize", static_cast<float>(r->frame.layerWidth), static_cast<float>(r->frame.layerHeight)),
      GpuVec2("hoopPos", at.position.x, at.position.y),
      GpuVec2("hoopScale", at.scaleX, at.scaleY),
      GpuFloat("hoopLength", h.rayLength),
      GpuVec2("hoopAngle", at.c, at.s),
      GpuFloat("hoopSides", static_cast<float>(h.sides)),
      GpuFloat("hoopBrightness", at.brightness),
      GpuFloat("hoopCenter", h.sizeFactor),
      GpuFloat("aspectRatio", h.aspect),
      GpuFloat("completion", h.completion),
      GpuFloat("compSoftness", h.softness),
      GpuFloat("compRotation", h.completionRotation + lvmath::kPi / 2),
      GpuFloat("hoopOffset", 0),
      GpuFloat("hoopThick", h.dashThickness),
      GpuFloat("hoopSpacing", h.spacing),
  };
  // A reference, so each batch rewrites the offset in place before drawing.
  GpuUniform& offset = uniforms[12];
  SpectrumUniforms(h, uniforms + kOwn);
  const size_t uniformCount = std::size(uniforms);
  static const float kDirections[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
  // The band's batches overlap by one side so that the strip stays joined.
  const int32_t overlap = h.continuous ? 1 : 0;
  // One more side than h.sides, so the band closes; the table has exactly this many pairs.
  const int32_t total = h.sides + 1;
  // Example: 320 sides as a band give total 321 and batches [0, 150), [149, 299) and [298, 321).
  for (int32_t start = 0;;) {
    const int32_t end = std::min(start + kGpuSideBatch, total);
    const int32_t n = end - start;
    offset = GpuFloat("hoopOffset", static_cast<float>(start));
    // Each batch points at its own slice of the table: n pairs starting at side start.
    const GpuUniformArray arrays[] = {{"hoopOpacity", 2, n, h.random + 2 * start},
                                      {"direction", 2, 6, &kDirections[0][0]}};
    if (h.continuous) {
      // Two strip vertices per side.
      GpuDrawBuffer(r, {kProgramHoop, uniforms, uniformCount, arrays, 1, 0, kGpuStrip, 1, 2 * n});
    } else {
      // Six vertices per side as a triangle list, built from the direction corners.
      GpuDrawBuffer(r, {kProgramHoopSpectrum, uniforms, uniformCount, arrays, 2, 1, kGpuTriangles, 0, 6 * n});
    }
    if (end >= total) break;
    start = end - overlap;
  }
}

// Always returns 0; zero sides or an unlit hoop simply draw nothing.
int32_t DrawHoops(FlareRenderer* r, const FlareElement* e, bool gpu) {
  HoopState h{};
  ComputeElementState(r, e, &h);
  h.brightness *= ParamFloat(e, pid::kBrightness) * 0.0075f;
  const float scale = ParamFloat(e, pid::kScale) * 0.003f;
  h.scaleX *= scale;
  h.scaleY *= scale;
  h.scaleOffset *= 0.3f;
  h.brightnessOffset *= 0.75f;
  h.sizeFactor = ParamFloat(e, pid::kHoopDistance) * 0.015f;
  h.continuous = ParamOn(e, pid::kContinuous);
  // Dividing by 32767 turns a raw random value into a fraction of the Detail setting.
  const float randomness = ParamFloat(e, pid::kDetail) * 0.004f / 32767.0f;
  h.rayLength = ParamFloat(e, pid::kThickness) * 0.01f;
  h.dashThickness = ParamFloat(e, pid::kLineThickness) * 0.01f;
  h.spacing = ParamFloat(e, pid::kLineSpacing) * 0.01f;
  h.completion = ParamFloat(e, pid::kCompletion) * 0.008988446f - 0.065f;
  h.softness = ParamFloat(e, pid::kCompletionFeathering) * 0.0099f + 0.01f;
  // Degrees to radians, with the sign flipped.
  h.completionRotation = -ParamFloat(e, pid::kCompletionRotation) * lvmath::kPi / 180.0f;
  const Flicker flicker = ReadFlicker(r, e);
  // Zero sides return before anything is allocated.
  h.sides = ObjectCount(e, pid::kComplexity, kMostSides);
  if (h.sides == 0) return 0;
  // Lives until DrawHoops returns, which covers both draw paths that read h.random.
  std::vector<float> table(2 * static_cast<size_t>(h.sides + 1));
  h.random = table.data();

  SharedRandom& random = r->flare.random;
  // Seeding from the element makes the table repeat for the same seed; two values are drawn and
  // discarded before the table is filled.
  random.Seed(ElementSeed(r, e));
  random.Next();
  random.Next();
  for (float& value : table) {
    // Three draws per value: two feed the flicker wave, and the third scales the result.
    const int32_t r1 = random.Next(), r2 = random.Next(), r3 = random.Next();
    value = flicker.Factor(flicker.Wave(r1, r2)) * static_cast<float>(r3) * randomness;
  }

  HoopPlacement at;
  if (!PlaceHoop(r, &h, &at)) return 0;
  if (gpu) {
    DrawHoopOnGpu(r, h, at);
  } else {
    RasterizeHoop(r, h, at);
  }
  return 0;
}

}  // namespace

// Both entry points share DrawHoops and differ only in which path draws.
int32_t DrawHoopElement(FlareRenderer* r, const FlareElement* e) { return DrawHoops(r, e, false); }
int32_t DrawHoopElementGpu(FlareRenderer* r, const FlareElement* e) { return DrawHoops(r, e, true); }
