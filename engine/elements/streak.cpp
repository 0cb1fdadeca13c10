/*
 * Draws a streak element as replicated copies, each a fan of seven rim vertices around its centre,
 * on the CPU or the GPU. DrawStreaks turns the parameters into the StreakState and seeds the
 * shared generator from the element. For each copy it then sets angle, size, brightness and
 * colour, places the copy with PlaceRays and draws it. RimOf gives both paths the same rim from
 * symmetry and fanEnds. The one StreakState is rewritten per copy, so each draw sees only its own
 * copy's values.
 */
#include "engine/elements/streak.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/elements/element_motion.h"
#include "engine/render/element_params.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/gpu_uniforms.h"

namespace {

constexpr int32_t kMostCopies = 50;  // the top of "Replicator Copies"
// The first and last rim vertices share angle 0, which closes the fan: with the centre that makes
// 8 vertices and six triangles.
constexpr int32_t kRimVertices = 7;

// The fan's rim: the angle of each arm (0 along +y) and its length pair.
struct Rim {
  float angle[kRimVertices];
  float length[kRimVertices][2];
};

// Each length pair scales an arm's x and y. The arms at pi/4 and 3pi/4 take symmetry for x and sy
// for y. For example, symmetry 0.1 gives min(1, 1) * fanEnds = fanEnds, while symmetry 0.05 gives
// 0.5 * fanEnds.
Rim RimOf(const StreakState& s) {
  const float pi = lvmath::kPi;
  const float sy = std::fmin(10.0f * s.symmetry, 1.0f) * s.fanEnds;
  return {{0.0f, pi / 4, 3 * pi / 4, pi, 5 * pi / 4, 7 * pi / 4, 0.0f},
          {{1, 1}, {s.symmetry, sy}, {s.symmetry, sy}, {1, 1}, {1, s.fanEnds}, {1, s.fanEnds}, {1, 1}}};
}

void RasterizeStreak(FlareRenderer* r, const StreakState& s, const RayPlacement& at) {
  RasterVertex* v = r->cpu.scratchVertices;
  if (v == nullptr) return;
  const Rim rim = RimOf(s);
  const LocalFrame frame{at.position, std::cos(at.angle), std::sin(at.angle), s.aspect};
  // The centre vertex has all attributes 0, which is where the falloff peaks.
  PutVertex(&v[0], at.position, 0, 0, 0, 0);
  for (int k = 0; k < kRimVertices; ++k) {
    const float sx = std::sin(rim.angle[k]), sy = std::cos(rim.angle[k]);
    const float lx = rim.length[k][0], ly = rim.length[k][1];
    // The across coordinate blends ly toward 1 by the feathering. For example, the arm at pi with
    // ly 1 gives v = -1.15 for any feathering. a2 = |sx| * lx colours by how far the arm reaches
    // sideways.
    PutVertex(&v[k + 1], frame.Place(sx * s.scaleX * lx, sy * 1.15f * s.scaleY * ly), sx * 1.42f,
              sy * 1.15f * (ly * s.feathering + 1.0f - s.feathering), std::fabs(sx) * lx, 0);
  }
  Render::StreakShader shader(&s, at.brightness);
  // The fan is built from the centre plus the seven rim vertices.
  RasterizeTriangles(r, shader, 0, kRimVertices + 1, kRasterFan);
}

// The streak program computes the rim from the same angles and lengths.
void DrawStreakOnGpu(FlareRenderer* r, const StreakState& s, const RayPlacement& at) {
  const Rim rim = RimOf(s);
  GpuUniform uniforms[8 + kSpectrumUniformCount] = {
      GpuVec2("streakPos", at.position.x, at.position.y),
      GpuVec2("streakScale", s.scaleX, s.scaleY),
      GpuFloat("streakBrightness", at.brightness),
      GpuVec2("streakRotation", std::cos(at.angle), std::sin(at.angle)),
      GpuFloat("coreBright", s.coreTerm),
      GpuFloat("fanEnds", s.fanEnds),
      GpuFloat("outerFeathering", s.feathering),
      GpuFloat("aspectRatio", s.aspect),
  };
  SpectrumUniforms(s, uniforms + 8);
  // The program gets one angle per rim vertex and two lengths per vertex, read in row order from
  // Rim's arrays.
  const GpuUniformArray arrays[] = {{"streakAngles", 1, kRimVertices, rim.angle},
                                    {"streakLengths", 2, kRimVertices, &rim.length[0][0]}};
  GpuDrawBuffer(r, {kProgramStreak, uniforms, std::size(uniforms), arrays, std::size(arrays), 0, kGpuFan, 0,
                    kRimVertices + 1});
}

int32_t DrawStreaks(FlareRenderer* r, const FlareElement* e, bool gpu) {
  StreakState s{};
  ComputeElementState(r, e, &s);
  s.brightness *= ParamFloat(e, pid::kBrightness) / 100.0f;
  s.gradientLoops *= 2.5f;
  const float scale = ParamFloat(e, pid::kScale) / 100.0f;
  // These are base sizes, folded with the element's scales once; each copy multiplies them by its
  // own k.
  const float length = s.scaleX * scale * 0.12f * ParamFloat(e, pid::kLength);
  const float thickness = s.scaleY * scale * 0.0008f * ParamFloat(e, pid::kThickness);
  // The core term grows as the intensity falls, and from 90 / 11.1 on the
  // falloff stays below its floor everywhere: an intensity of 0 (the end of
  // the range) is the limit, a streak that draws nothing.
  const float core = ParamFloat(e, pid::kCoreIntensity);
  // A zero, negative or NaN intensity returns before the division. For example, 100 gives a
  // coreTerm of 0.9.
  if (!(core > 0.0f)) return 0;
  s.coreTerm = 90.0f / core;
  s.symmetry = ParamFloat(e, pid::kSymmetry) * 0.009f + 0.1f;
  s.fanEnds = ParamFloat(e, pid::kFanEnds) * 0.01f + 1.0f;
  s.feathering = ParamFloat(e, pid::kFanFeathering) * 0.01f;
  s.autoRotate = ParamChoice(e, pid::kAutoRotate);
  float base = ParamFloat(e, pid::kRotation) * lvmath::kPi / 180.0f;
  // The global rotation is added here, whereas the spike ball subtracts it.
  if (!ParamOn(e, pid::kIgnoreGlobalRotation)) base += r->flare.rotation;

  const int32_t copies = ObjectCount(e, pid::kReplicatorCopies, kMostCopies);
  if (copies == 0) return 0;
  // Replicator Angle is split evenly over the copies. For example, 360 degrees with 4 copies gives
  // step pi/2, putting copy i at i * pi/2 + base.
  const float step = ParamFloat(e, pid::kReplicatorAngle) * lvmath::kPi / 180.0f / static_cast<float>(copies);
  const float spacing = ParamFloat(e, pid::kSpacingRandom) * 0.01f;
  // For example, a parameter of 50 and r2 of 16383 give k of about 0.75.
  const float sizeLoss = ParamFloat(e, pid::kStreakScaleRandom) * 0.01f / 32767.0f;
  // Saved before the loop because each copy rewrites s.brightness and s.color1.
  const float brightness = s.brightness;
  float color1[4];
  std::copy(s.color1, s.color1 + 4, color1);

  SharedRandom& random = r->flare.random;
  random.Seed(ElementSeed(r, e));
  for (int32_t i = 0; i < copies; ++i) {
    // Both draws happen even for copies that are skipped, so the values later copies receive do
    // not depend on which copies draw.
    const int32_t r1 = random.Next(), r2 = random.Next();
    const float k = 1.0f - static_cast<float>(r2) * sizeLoss;
    if (!(k > 0.0f)) continue;
    // For example, a unit draw of 0.75, spacing 1 and i = 2 give 2.25 * step + base.
    s.copyAngle = ((RandomUnit(r1) - 0.5f) * spacing + static_cast<float>(i)) * step + base;
    // A copy starts from the element's brightness and colour; the second
    // colour keeps what earlier copies' triggers made of it.
    s.brightness = brightness;
    std::copy(color1, color1 + 4, s.color1);
    s.scaleX = length * k;
    s.scaleY = thickness * k;
    RayPlacement at;
    // A failed placement skips only this copy.
    if (!PlaceRays(r, &s, s.copyAngle, s.autoRotate, kTurnAgainstDirection, &at)) continue;
    if (gpu) {
      DrawStreakOnGpu(r, s, at);
    } else {
      RasterizeStreak(r, s, at);
    }
  }
  // Always 0: failures only skip drawing.
  return 0;
}

}  // namespace

int32_t DrawStreakElement(FlareRenderer* r, const FlareElement* e) { return DrawStreaks(r, e, false); }
int32_t DrawStreakElementGpu(FlareRenderer* r, const FlareElement* e) { return DrawStreaks(r, e, true); }
