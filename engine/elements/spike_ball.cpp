/*
 * Builds a spike ball's spikes from the element's parameters and draws them, either rasterised on
 * the CPU or through the spike-ball GPU program. DrawSpikeBalls reads the element state, rescales
 * the parameters, seeds the shared generator from the element and fills one SpikeBallSpike per
 * spike in a local vector that s.spikes points into. It then places the ball with PlaceRays and
 * hands the same state to one draw path. The vector lives only for that call, so both draw
 * functions must finish before DrawSpikeBalls returns.
 */
#include "engine/elements/spike_ball.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/elements/element_motion.h"
#include "engine/render/element_params.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/gpu_uniforms.h"

namespace {

// The top of "Complexity": the program's `spikes` array holds 150.
constexpr int32_t kMostSpikes = 100;

// A spike's two triangles, as (z, w): z 1 at the tip, -1 (taken as 0) at
// the element, w across. The order is the sprite buffer's, whose triangles
// both face the way the CPU rasteriser fills.
constexpr float kCorners[6][2] = {{1, 1}, {-1, 1}, {1, -1}, {1, -1}, {-1, 1}, {-1, -1}};

// Writes six vertices per spike, so the scratch buffer must hold 6 * s.count. Each spike has a
// forward vector (fx, fy) along its angle and a side vector (sx, sy) across it. For example, angle
// 0, length 0.1, scales 1 and thickness 0.2 give f = (0, 0.1) and side = (0.02, 0), which makes a
// rectangle 0.04 wide from the element to the tip that the shader then tapers.
void RasterizeSpikeBall(FlareRenderer* r, const SpikeBallState& s, const RayPlacement& at) {
  RasterVertex* v = r->cpu.scratchVertices;
  if (v == nullptr) return;
  const LocalFrame frame{at.position, std::cos(-at.angle), std::sin(-at.angle), s.aspect};
  int32_t n = 0;
  for (int32_t k = 0; k < s.count; ++k) {
    const SpikeBallSpike& spike = s.spikes[k];
    const float sd = std::sin(spike.angle), cd = std::cos(spike.angle);
    const float fx = sd * spike.length * s.scaleX, fy = cd * spike.length * s.scaleY;
    const float sx = cd * spike.length * s.scaleX * spike.thickness;
    const float sy = -sd * spike.length * s.scaleY * spike.thickness;
    for (const auto& corner : kCorners) {
      // Clamping z to 0 puts the -1 corners at the element. along (0..1) and across (-1..1) become
      // the shader's a0 and a1, and the spike's brightness becomes a2.
      const float along = std::max(0.0f, corner[0]), across = corner[1];
      PutVertex(&v[n++], frame.Place(along * fx + across * sx, along * fy + across * sy), along, across,
                spike.brightness, 0);
    }
  }
  Render::SpikeBallShader shader(&s, at.brightness);
  // kRasterList takes every three vertices as one triangle, two per spike.
  RasterizeTriangles(r, shader, 0, n, kRasterList);
}

// The program places every corner from its spike's record.
void DrawSpikeBallOnGpu(FlareRenderer* r, const SpikeBallState& s, const RayPlacement& at) {
  // Five named uniforms come first; the spectrum uniforms are written after them at offset 5.
  GpuUniform uniforms[5 + kSpectrumUniformCount] = {
      GpuVec2("spikePos", at.position.x, at.position.y),
      GpuVec2("spikeScale", s.scaleX, s.scaleY),
      GpuFloat("spikeBrightness", at.brightness),
      GpuVec2("spikeRotation", std::cos(-at.angle), std::sin(-at.angle)),
      GpuFloat("aspectRatio", s.aspect),
  };
  SpectrumUniforms(s, uniforms + 5);
  // Reads count groups of four floats from the first spike's angle, so SpikeBallSpike's four
  // floats in declared order are the layout the program sees.
  const GpuUniformArray spikes = {"spikes", 4, s.count, &s.spikes[0].angle};
  GpuDrawBuffer(r, {kProgramSpikeBall, uniforms, std::size(uniforms), &spikes, 1, 1, kGpuTriangles, 0, 6 * s.count});
}

int32_t DrawSpikeBalls(FlareRenderer* r, const FlareElement* e, bool gpu) {
  SpikeBallState s{};
  ComputeElementState(r, e, &s);
  s.brightness *= ParamFloat(e, pid::kBrightness) * 0.008f;
  const float scale = ParamFloat(e, pid::kScale) * 0.003f;
  s.scaleX *= scale;
  s.scaleY *= scale;
  s.scaleOffset *= 0.3f;
  s.brightnessOffset *= 0.8f;
  // Converts degrees to radians and negates. For example, 90 gives -pi/2, and the flare's global
  // rotation is subtracted unless it is ignored.
  s.baseAngle = -ParamFloat(e, pid::kRotation) * lvmath::kPi / 180.0f;
  if (!ParamOn(e, pid::kIgnoreGlobalRotation)) s.baseAngle -= r->flare.rotation;
  s.autoRotate = ParamChoice(e, pid::kAutoRotate);
  const float length = ParamFloat(e, pid::kLength) * 0.03f;
  const float lengthRandom = ParamFloat(e, pid::kLengthRandom) * 0.01f;
  const float thickness = ParamFloat(e, pid::kThickness) * 0.0025f;
  const float thicknessRandom = ParamFloat(e, pid::kThicknessRandom) * 0.01f;
  const float brightnessRandom = ParamFloat(e, pid::kBrightnessRandom) * 0.01f;
  const float spacing = ParamFloat(e, pid::kSpacingRandom) * 0.01f;
  const float orientation = -ParamFloat(e, pid::kShapeOrientation) * lvmath::kPi / 180.0f;
  const Flicker flicker = ReadFlicker(r, e);
  // The count is capped at kMostSpikes, and a count of zero returns before anything is allocated.
  s.count = ObjectCount(e, pid::kComplexity, kMostSpikes);
  if (s.count == 0) return 0;
  std::vector<SpikeBallSpike> spikes(static_cast<size_t>(s.count));
  s.spikes = spikes.data();

  // The seed goes through two steps of the generator at once.
  SharedRandom& random = r->flare.random;
  const uint32_t s0 = static_cast<uint32_t>(ElementSeed(r, e));
  // The mask keeps 15 bits of the shifted product, so the seed lies in 0..32767.
  random.Seed(static_cast<int32_t>(((s0 * 704407561u - 971428194u) >> 16) & 0x7FFF));
  const float count = static_cast<float>(s.count);
  for (int32_t k = 0; k < s.count; ++k) {
    int32_t v[8];
    // Eight draws per spike in a fixed order: changing their number or order shifts every later
    // spike.
    for (int32_t& value : v) value = random.Next();
    const float K = flicker.Factor(flicker.Wave(v[0], v[1])) * lengthRandom;
    SpikeBallSpike& spike = spikes[k];
    // Spikes are spaced evenly at k * 2pi / count, plus jitter and orientation. For example, count
    // 4, k 1 and spacing 0 give pi/2 + orientation.
    spike.angle = RandomAngle(v[2]) * spacing + static_cast<float>(k) * 2.0f * lvmath::kPi / count + orientation;
    // With K = 0.3 and a unit draw of 0.5, the result is (0.15 + 0.7) * length = 0.85 * length.
    spike.length = (RandomUnit(v[3]) * K + (1.0f - K)) * length;
    spike.thickness = (RandomUnit(v[4]) * thicknessRandom + (1.0f - thicknessRandom)) * thickness;
    spike.brightness = 1.0f - RandomUnit(v[7]) * flicker.Factor(flicker.Wave(v[5], v[6])) * brightnessRandom;
  }

  RayPlacement at;
  // When PlaceRays fails, nothing is drawn and the result is still 0.
  if (!PlaceRays(r, &s, s.baseAngle, s.autoRotate, kTurnWithDirection, &at)) return 0;
  if (gpu) {
    DrawSpikeBallOnGpu(r, s, at);
  } else {
    RasterizeSpikeBall(r, s, at);
  }
  return 0;
}

}  // namespace

int32_t DrawSpikeBallElement(FlareRenderer* r, const FlareElement* e) { return DrawSpikeBalls(r, e, false); }
int32_t DrawSpikeBallElementGpu(FlareRenderer* r, const FlareElement* e) { return DrawSpikeBalls(r, e, true); }
