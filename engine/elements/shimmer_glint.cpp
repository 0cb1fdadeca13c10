#include "engine/elements/shimmer_glint.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/render/element_params.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/gpu_uniforms.h"

namespace {

constexpr int32_t kMostShimmerSpikes = 250;  // the tops of "Complexity"
constexpr int32_t kMostGlintSpikes = 500;
constexpr int32_t kGpuSpikeBatch = 150;  // the programs' `spikes` array

// Where, how turned and how strongly the spikes draw.
struct SpikePlacement : RayPlacement {
  float completion;  // with the trigger's offset
  float offset;      // the completion sector's turn
};

bool PlaceSpikes(const FlareRenderer* r, SpikeState* s, SpikePlacement* out) {
  if (!PlaceRays(r, s, s->passAngle, s->autoRotate, kTurnWithDirection, out)) return false;
  out->completion = s->completion.completion + s->triggerValue * s->completionOffset;
  out->offset = s->completion.Offset(r, out->position, out->angle);
  return true;
}

// Glint's fan: per spike the side, the tip, the other side and the centre.
void RasterizeGlint(FlareRenderer* r, const SpikeState& s, const SpikePlacement& at) {
  RasterVertex* v = r->cpu.scratchVertices;
  if (v == nullptr) return;
  const LocalFrame frame{at.position, std::cos(-at.angle), std::sin(-at.angle), s.aspect};
  const auto place = [&](float angle, float radius) {
    return frame.Place(std::sin(angle) * s.scaleX * radius, std::cos(angle) * s.scaleY * radius);
  };
  const float o = at.offset;
  int32_t n = 0;
  PutVertex(&v[n++], at.position, 0, 0, 0, 0);
  for (int32_t k = 0; k < s.count; ++k) {
    const float d = s.spikes[k].angle, length = s.spikes[k].length;
    // Two thin triangles, centre-side-tip and centre-tip-side, then back to
    // the centre for the next ray.
    const float side = 0.03f * s.thickness * length;
    for (float e : {d - lvmath::kPi / 2, d + lvmath::kPi / 2}) {
      PutVertex(&v[n++], place(e, side), std::sin(e + o) * 0.03f, std::cos(e + o) * 0.03f, 1, 0);
      if (e < d) PutVertex(&v[n++], place(d, length), std::sin(d + o), std::cos(d + o), 1, 1);
    }
    PutVertex(&v[n++], at.position, std::sin(d + o), std::cos(d + o), 0, 0);
  }
  Render::GlintShader shader(&s, at.brightness, at.completion);
  RasterizeTriangles(r, shader, 0, n, kRasterFan);
}

// What a Shimmer pass's shader draws with besides the vertices.
struct ShimmerLook {
  float brightness, completion, softness;
  float color1[3], color2[3];
  float gradientLoops, gradientOffset;
  int32_t spectrumMode;
  uint8_t invertGradient;

  ShimmerLook(const SpikeState& s, const SpikePlacement& at)
      : brightness(at.brightness),
        completion(at.completion),
        softness(s.completion.softness),
        color1{s.color1[0], s.color1[1], s.color1[2]},
        color2{s.color2[0], s.color2[1], s.color2[2]},
        gradientLoops(s.gradientLoops),
        gradientOffset(s.gradientOffset),
        spectrumMode(s.spectrumMode),
        invertGradient(s.invertGradient) {}

  bool operator==(const ShimmerLook& o) const {
    return brightness == o.brightness && completion == o.completion && softness == o.softness &&
           std::equal(color1, color1 + 3, o.color1) && std::equal(color2, color2 + 3, o.color2) &&
           gradientLoops == o.gradientLoops && gradientOffset == o.gradientOffset && spectrumMode == o.spectrumMode &&
           invertGradient == o.invertGradient;
  }
};

// The Shimmer's three passes on the CPU. Each pass is a fan around the
// element's position; the passes are gathered as triangle lists and drawn by
// one rasterizer call as long as they shade alike, which they do unless a
// trigger makes them differ. The triangles go to the rasterizer spike by
// spike, the passes' triangles of one spike together: the three stars lie
// over one another, and so the rasterizer's batches (filled band by band)
// add all three into a part of the flare buffer while it is in the cache,
// instead of streaming the buffer three times. The sums are the same up to
// the rounding of their order.
class ShimmerPasses {
 public:
  explicit ShimmerPasses(FlareRenderer* r) : r_(r) {}
  ~ShimmerPasses() { Flush(); }

  void Add(const SpikeState& s, const SpikePlacement& at) {
    if (r_->cpu.scratchVertices == nullptr) return;
    const ShimmerLook look(s, at);
    if (count_ > 0 && (!(look == look_) || count_ + 3 * s.count > kScratchVertexCapacity)) Flush();
    state_ = s;
    look_ = look;
    RasterVertex* v = r_->cpu.scratchVertices + count_;
    const LocalFrame frame{at.position, std::cos(-at.angle), std::sin(-at.angle), s.aspect};
    const float o = at.offset;
    RasterVertex centre, last;
    PutVertex(&centre, at.position, 0, 0, 0, 0);
    int32_t n = 0;
    for (int32_t k = 0; k < s.count; ++k) {
      const float d = s.spikes[k].angle, length = s.spikes[k].length;
      RasterVertex tip;
      PutVertex(&tip, frame.Place(std::sin(d) * s.scaleX * length, std::cos(d) * s.scaleY * length), std::sin(d + o),
                std::cos(d + o), 1, 0);
      if (k > 0) {
        v[n++] = centre;
        v[n++] = last;
        v[n++] = tip;
      }
      last = tip;
    }
    count_ += n;
    ++passes_;
  }

  void Flush() {
    if (count_ == 0) return;
    // Interleave: triangle k of every pass, then k + 1. The passes' lists
    // are of one length and lie one after the other; the interleaved copy
    // goes behind them and then to the front.
    RasterVertex* v = r_->cpu.scratchVertices;
    const int32_t perPass = count_ / passes_;
    if (passes_ > 1 && 2 * count_ <= kScratchVertexCapacity) {
      RasterVertex* out = v + count_;
      for (int32_t t = 0; t < perPass; t += 3)
        for (int32_t p = 0; p < passes_; ++p)
          for (int32_t k = 0; k < 3; ++k) *out++ = v[p * perPass + t + k];
      std::copy(v + count_, v + 2 * count_, v);
    }
    Render::SpikeShader shader(&state_, look_.brightness, look_.completion);
    RasterizeTriangles(r_, shader, 0, count_, kRasterList);
    count_ = 0;
    passes_ = 0;
  }

 private:
  FlareRenderer* r_;
  int32_t count_ = 0;
  int32_t passes_ = 0;
  SpikeState state_{};
  ShimmerLook look_{SpikeState{}, SpikePlacement{}};
};

// The programs compute every vertex from its spike's angle and length.
void DrawSpikesOnGpu(FlareRenderer* r, const SpikeState& s, const SpikePlacement& at) {
  GpuUniform uniforms[9 + kSpectrumUniformCount] = {
      GpuVec2("spikePos", at.position.x, at.position.y),
      GpuVec2("spikeScale", s.scaleX, s.scaleY),
      GpuFloat("spikeBrightness", at.brightness),
      GpuVec2("spikeRotation", std::cos(-at.angle), std::sin(-at.angle)),
      GpuFloat("spikeThickness", s.thickness),
      GpuFloat("aspectRatio", s.aspect),
      GpuFloat("completion", at.completion),
      GpuFloat("compSoft", s.completion.softness),
      GpuFloat("compOffset", at.offset),
  };
  SpectrumUniforms(s, uniforms + 9);
  // Shimmer batches overlap by one spike so that the star stays closed.
  const int32_t overlap = s.glint ? 0 : 1;
  for (int32_t start = 0;;) {
    const int32_t end = std::min(start + kGpuSpikeBatch, s.count);
    const int32_t n = end - start;
    const GpuUniformArray spikes = {"spikes", 2, n, &s.spikes[start].angle};
    GpuDrawBuffer(r, {s.glint ? kProgramGlint : kProgramShimmer, uniforms, std::size(uniforms), &spikes, 1, 0,
                      kGpuFan, 0, s.glint ? 4 * n + 1 : n + 1});
    if (end >= s.count) break;
    start = end - overlap;
  }
}

// `passes` gathers the Shimmer's passes on the CPU path (null for Glint).
void DrawSpikes(FlareRenderer* r, SpikeState* s, bool gpu, ShimmerPasses* passes) {
  SpikePlacement at;
  if (!PlaceSpikes(r, s, &at)) return;
  if (gpu) {
    DrawSpikesOnGpu(r, *s, at);
  } else if (s->glint) {
    RasterizeGlint(r, *s, at);
  } else if (passes != nullptr) {
    passes->Add(*s, at);
  }
}

// What Shimmer and Glint read alike.
struct SpikeParams {
  float baseAngle, orientation;
  Flicker flicker;
};

SpikeParams SetUpSpikes(const FlareRenderer* r, const FlareElement* e, SpikeState* s) {
  ComputeElementState(r, e, s);
  s->completion = ReadCompletion(e);
  s->autoRotate = ParamChoice(e, pid::kAutoRotate);
  SpikeParams p;
  p.baseAngle = -ParamFloat(e, pid::kRotation) * lvmath::kPi / 180.0f;
  if (!ParamOn(e, pid::kIgnoreGlobalRotation)) p.baseAngle -= r->flare.rotation;
  p.orientation = -ParamFloat(e, pid::kShapeOrientation) * lvmath::kPi / 180.0f;
  p.flicker = ReadFlicker(r, e);
  return p;
}

int32_t DrawShimmer(FlareRenderer* r, const FlareElement* e, bool gpu) {
  SpikeState s{};
  const SpikeParams p = SetUpSpikes(r, e, &s);
  s.brightness *= ParamFloat(e, pid::kBrightness) * 0.0002f;
  const float scale = ParamFloat(e, pid::kScale) * 0.01f;
  s.scaleX *= scale;
  s.scaleY *= scale;
  s.brightnessOffset *= 0.02f;
  const float detail = ParamFloat(e, pid::kDetail) * 0.009f;
  // The star's angle step divides by count - 1, and it closes on itself.
  s.count = ObjectCount(e, pid::kComplexity, kMostShimmerSpikes);
  if (s.count < 3) return 0;
  std::vector<Spike> spikes(static_cast<size_t>(s.count));
  s.spikes = spikes.data();

  const ElementState set = s;
  SharedRandom& random = r->flare.random;
  random.Seed(ElementSeed(r, e));
  random.Next();
  random.Next();
  const float count = static_cast<float>(s.count);
  ShimmerPasses passes(r);
  for (int pass = 0; pass < 3; ++pass) {
    s.passAngle = static_cast<float>(pass) * (2.0f * lvmath::kPi / 3.0f) / count + p.baseAngle;
    for (int32_t j = 0; j < s.count; ++j) {
      const int32_t r1 = random.Next(), r2 = random.Next(), r3 = random.Next();
      const float K = p.flicker.Factor(p.flicker.Wave(r1, r2)) * detail;
      spikes[j] = {static_cast<float>(j) * 2.0f * lvmath::kPi / (count - 1.0f) + p.orientation,
                   RandomUnit(r3) * K + (1.0f - K)};
    }
    spikes[s.count - 1] = spikes[0];
    // Each pass starts from the element's values, whatever the previous
    // pass's trigger made of them.
    s.brightness = set.brightness;
    std::copy(set.color1, set.color1 + 4, s.color1);
    s.scaleX = set.scaleX;
    s.scaleY = set.scaleY;
    DrawSpikes(r, &s, gpu, &passes);
  }
  return 0;
}

int32_t DrawGlint(FlareRenderer* r, const FlareElement* e, bool gpu) {
  SpikeState s{};
  const SpikeParams p = SetUpSpikes(r, e, &s);
  s.glint = true;
  s.brightness *= ParamFloat(e, pid::kBrightness) * 0.00015f;
  const float scale = ParamFloat(e, pid::kScale) * 0.003f;
  s.scaleX *= scale;
  s.scaleY *= scale;
  s.brightnessOffset *= 0.015f;
  s.scaleOffset *= 0.3f;
  const float length = ParamFloat(e, pid::kLength) * 0.03f;
  const float randomness = ParamFloat(e, pid::kLengthRandom) * 0.01f;
  s.thickness = ParamFloat(e, pid::kThickness) * 0.01f;
  const float spacing = ParamFloat(e, pid::kSpacingRandom) * 0.01f;
  s.passAngle = p.baseAngle;
  s.count = ObjectCount(e, pid::kComplexity, kMostGlintSpikes);
  if (s.count == 0) return 0;
  std::vector<Spike> spikes(static_cast<size_t>(s.count));
  s.spikes = spikes.data();

  SharedRandom& random = r->flare.random;
  random.Seed(ElementSeed(r, e));
  random.Seed(random.Next());
  const float count = static_cast<float>(s.count);
  for (int32_t k = 0; k < s.count; ++k) {
    const int32_t r1 = random.Next(), r2 = random.Next(), r3 = random.Next(), r4 = random.Next();
    const float K = p.flicker.Factor(p.flicker.Wave(r1, r2)) * randomness;
    spikes[k] = {RandomAngle(r3) * spacing + static_cast<float>(k) * 2.0f * lvmath::kPi / count + p.orientation,
                 (RandomUnit(r4) * K + (1.0f - K)) * length};
  }
  DrawSpikes(r, &s, gpu, nullptr);
  return 0;
}

}  // namespace

int32_t DrawShimmerElement(FlareRenderer* r, const FlareElement* e) { return DrawShimmer(r, e, false); }
int32_t DrawShimmerElementGpu(FlareRenderer* r, const FlareElement* e) { return DrawShimmer(r, e, true); }
int32_t DrawGlintElement(FlareRenderer* r, const FlareElement* e) { return DrawGlint(r, e, false); }
int32_t DrawGlintElementGpu(FlareRenderer* r, const FlareElement* e) { return DrawGlint(r, e, true); }
