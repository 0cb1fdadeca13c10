/*
 * Builds Sparkle, many short specks around the element's position. DrawSparkles fills one record
 * and one thickness per speck from the element's random sequence. PlaceSparkles then places the
 * element, draws each speck's spread and dims specks outside the completion sector. The CPU path
 * rasterizes two triangles per speck, and the GPU path sends the records in batches to a program
 * that builds the same triangles.
 */
#include "engine/elements/sparkle.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/render/element_params.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/gpu_uniforms.h"

namespace {

constexpr int32_t kMostSparkles = 250;  // the top of "Complexity"
constexpr int32_t kGpuSparkleBatch = 75;  // the program's uniform arrays

// The two triangles of a speck, as (z, w): along and across its direction.
constexpr float kCorners[6][2] = {{1, 1}, {-1, 1}, {1, -1}, {1, -1}, {-1, 1}, {-1, -1}};

// Places and triggers the sparkles; spreads them and dims those outside
// the completion sector when they draw.
bool PlaceSparkles(FlareRenderer* r, SparkleState* s, RayPlacement* out) {
  if (!PlaceRays(r, s, s->baseAngle, s->autoRotate, kTurnWithDirection, out)) return false;
  const FlareElement* e = s->element;
  const float t = s->triggerValue;
  // The spread continues the element's random sequence.
  const float spread = std::max(ParamFloat(e, pid::kSpread) + t * s->spreadOffset, 0.0f) * 0.003f;
  // Next() is used raw: at 100 percent a value of 32767 cuts the spread to 0, and 0 keeps it
  // whole. These draws follow the eight per speck taken in DrawSparkles, so changing either loop
  // shifts every spread.
  const float spreadLoss = ParamFloat(e, pid::kSparkleSpreadRandom) * 0.01f / 32767.0f;
  for (int32_t k = 0; k < s->count; ++k)
    s->sparkles[k].spread = (1.0f - static_cast<float>(r->flare.random.Next()) * spreadLoss) * spread;

  const float c = s->completion.completion + t * s->completionOffset;
  const float o = s->completion.Offset(r, out->position, out->angle);
  if (c < lvmath::kPi)
    for (int32_t k = 0; k < s->count; ++k) {
      // atan2 of the sine and cosine wraps the turned angle into -pi..pi, and its magnitude is the
      // distance from the gap's middle. The fade is written into the records, so both paths read
      // it.
      const float d = s->sparkles[k].angle + o;
      s->sparkles[k].brightness *=
          CompletionFade(std::fabs(std::atan2(std::sin(d), std::cos(d))), c, s->completion.softness);
    }
  return true;
}

void RasterizeSparkles(FlareRenderer* r, const SparkleState& s, const RayPlacement& at) {
  RasterVertex* v = r->cpu.scratchVertices;
  if (v == nullptr) return;
  const LocalFrame frame{at.position, std::cos(-at.angle), std::sin(-at.angle), s.aspect};
  int32_t n = 0;
  for (int32_t k = 0; k < s.count; ++k) {
    const SparkleRecord& p = s.sparkles[k];
    const float dirX = std::sin(p.angle) * s.scaleX, dirY = std::cos(p.angle) * s.scaleY;
    const float fx = dirX * 0.1f, fy = dirY * 0.1f;
    const float side = s.thickness[k] * 0.03f;
    // (fy, -fx) is the direction turned a quarter, so the speck's width runs across it.
    const float sx = fy * side, sy = -fx * side;
    for (const auto& corner : kCorners) {
      const float z = corner[0], w = corner[1];
      // z moves along the speck by its length and w across it by its thickness. The spread pushes
      // the whole speck out from the centre along its direction.
      const float x = fx * p.length * z + sx * w + dirX * p.spread;
      const float y = fy * p.length * z + sy * w + dirY * p.spread;
      // a0 and a1 are the corner's (z, w) times sqrt 2. a3 carries the speck's own brightness,
      // already faded by completion.
      PutVertex(&v[n++], frame.Place(x, y), 1.4142136f * z, 1.4142136f * w, p.spread * 10.0f - p.length * 0.5f * z,
                p.brightness);
    }
  }
  Render::SparkleShader shader(&s, at.brightness);
  RasterizeTriangles(r, shader, 0, n, kRasterList);
}

// The program places each speck from its record, 75 at a time.
void DrawSparklesOnGpu(FlareRenderer* r, const SparkleState& s, const RayPlacement& at) {
  GpuUniform uniforms[5 + kSpectrumUniformCount] = {
      GpuVec2("sparklePos", at.position.x, at.position.y),
      GpuVec2("sparkleScale", s.scaleX, s.scaleY),
      GpuFloat("sparkleBrightness", at.brightness),
      GpuVec2("sparkleRotation", std::cos(-at.angle), std::sin(-at.angle)),
      GpuFloat("aspectRatio", s.aspect),
  };
  SpectrumUniforms(s, uniforms + 5);
  // The program's arrays hold 75 specks, so 250 specks draw as 75, 75, 75 and 25.
  for (int32_t start = 0; start < s.count; start += kGpuSparkleBatch) {
    const int32_t n = std::min(kGpuSparkleBatch, s.count - start);
    // Records are read as four floats from angle on, so SparkleRecord must keep four float fields
    // with angle first.
    const GpuUniformArray arrays[] = {{"sparkleThickness", 1, n, s.thickness + start},
                                      {"sparkles", 4, n, &s.sparkles[start].angle}};
    GpuDrawBuffer(r, {kProgramSparkle, uniforms, std::size(uniforms), arrays, std::size(arrays), 1, kGpuTriangles, 0,
                      6 * n});
  }
}

int32_t DrawSparkles(FlareRenderer* r, const FlareElement* e, bool gpu) {
  SparkleState s{};
  ComputeElementState(r, e, &s);
  s.brightness *= ParamFloat(e, pid::kBrightness) * 0.002f;
  const float scale = ParamFloat(e, pid::kScale) * 0.01f;
  s.scaleX *= scale;
  s.scaleY *= scale;
  s.brightnessOffset *= 0.2f;
  s.baseAngle = -ParamFloat(e, pid::kRotation) * lvmath::kPi / 180.0f;
  if (!ParamOn(e, pid::kIgnoreGlobalRotation)) s.baseAngle -= r->flare.rotation;
  s.autoRotate = ParamChoice(e, pid::kAutoRotate);
  s.completion = ReadCompletion(e);
  const float length = ParamFloat(e, pid::kLength) * 0.03f;
  const float lengthRandom = ParamFloat(e, pid::kLengthRandom) * 0.01f;
  const float thickness = ParamFloat(e, pid::kThickness) * 0.02f;
  const float thicknessLoss = ParamFloat(e, pid::kThicknessRandom) * 0.01f / 32767.0f;
  const float brightnessRandom = ParamFloat(e, pid::kBrightnessRandom) * 0.01f;
  const float spacing = ParamFloat(e, pid::kSpacingRandom) * 0.01f;
  const float orientation = -ParamFloat(e, pid::kShapeOrientation) * lvmath::kPi / 180.0f;
  const Flicker flicker = ReadFlicker(r, e);
  // Zero specks returns before seeding, leaving the shared random sequence as it was.
  s.count = ObjectCount(e, pid::kComplexity, kMostSparkles);
  if (s.count == 0) return 0;
  // The vectors own the records and s only points at them, so every draw must finish before this
  // function returns.
  std::vector<SparkleRecord> sparkles(static_cast<size_t>(s.count));
  std::vector<float> thicknesses(static_cast<size_t>(s.count));
  s.sparkles = sparkles.data();
  s.thickness = thicknesses.data();

  SharedRandom& random = r->flare.random;
  random.Seed(ElementSeed(r, e));
  random.Next();
  random.Next();
  const float count = static_cast<float>(s.count);
  for (int32_t m = 0; m < s.count; ++m) {
    // Eight values per speck keep each speck's draws at a fixed place in the sequence.
    int32_t v[8];
    for (int32_t& value : v) value = random.Next();
    const float w1 = flicker.Wave(v[0], v[1]);
    const float w2 = flicker.Wave(v[4], v[5]);
    SparkleRecord& p = sparkles[m];
    // The specks are evenly spaced around the turn, for example 4 specks at 0, pi/2, pi and 3pi/2,
    // and each is jittered by Spacing Random.
    p.angle = RandomAngle(v[2]) * spacing + static_cast<float>(m) * 2.0f * lvmath::kPi / count + orientation;
    // flicker.amount blends the flicker in: at 0 the factor is 1, and at 1 it is 0.25 w1 + 0.75.
    p.length = (1.0f - RandomUnit(v[3]) * lengthRandom * ((0.25f * w1 + 0.75f) * flicker.amount + (1.0f - flicker.amount))) *
               length;
    p.brightness = 1.0f - RandomUnit(v[6]) * brightnessRandom * flicker.Factor(w2);
    // As with the spread, the raw value scales the loss, so 32767 at 100 percent gives zero
    // thickness.
    thicknesses[m] = (1.0f - static_cast<float>(v[7]) * thicknessLoss) * thickness;
  }

  RayPlacement at;
  if (!PlaceSparkles(r, &s, &at)) return 0;
  if (gpu) {
    DrawSparklesOnGpu(r, s, at);
  } else {
    RasterizeSparkles(r, s, at);
  }
  return 0;
}

}  // namespace

int32_t DrawSparkleElement(FlareRenderer* r, const FlareElement* e) { return DrawSparkles(r, e, false); }
int32_t DrawSparkleElementGpu(FlareRenderer* r, const FlareElement* e) { return DrawSparkles(r, e, true); }
