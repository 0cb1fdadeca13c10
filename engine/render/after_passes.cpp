// The passes over the frame's float image before composition: the lens
// texture lit around every light, the chromatic aberration, the colour
// correction and the editor's trigger preview.
#include "engine/render/after_passes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/render/element_params.h"
#include "engine/render/element_state.h"
#include "engine/render/fast_math.h"
#include "engine/render/pixel_sampling.h"
#include "engine/render/power_table.h"
#include "engine/render/renderer.h"

namespace {

// Where the frame's pixel (x, y) lies on the layer, normalised: pixel
// centres, shifted by where the output buffer starts on the layer. The GPU
// draws the lens pass at the same positions.
struct LayerMapping {
  float stepX, stepY;
  float startX, startY;
};

LayerMapping MappingOf(const FlareRenderer* r) {
  const float w = static_cast<float>(r->frame.layerWidth > 0 ? r->frame.layerWidth : r->frame.bufferWidth);
  const float h = static_cast<float>(r->frame.layerHeight > 0 ? r->frame.layerHeight : r->frame.bufferHeight);
  return {1.0f / w, 1.0f / h, 0.5f / w + r->frame.originOffset.x, 0.5f / h + r->frame.originOffset.y};
}

// The lights' summed illumination at a point, before the falloff power.
float LensIllumination(const Float2* lights, const float* brightness, size_t count, float inverseRadius, float u,
                       float v) {
  float sum = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const float dx = lights[i].x - u, dy = lights[i].y - v;
    const float d = _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(dx * dx + dy * dy + 0.01f)));
    sum += lvmath::MaxF((1.0f - d * inverseRadius) * brightness[i], 0.0f);
  }
  return sum;
}

// The rows and columns of the frame that some light can reach: outside
// them every light's term is 0.
IntRect LitArea(const FlareRenderer* r, const LayerMapping& m) {
  const FrameState& f = r->frame;
  const float radius = r->flare.lensRadius;
  float u0 = 1e30f, u1 = -1e30f, v0 = 1e30f, v1 = -1e30f;
  for (size_t i = 0; i < f.lightPositions.size(); ++i) {
    if (!(f.lightBrightness[i] > 0.0f)) continue;
    u0 = std::min(u0, f.lightPositions[i].x - radius);
    u1 = std::max(u1, f.lightPositions[i].x + radius);
    v0 = std::min(v0, f.lightPositions[i].y - radius);
    v1 = std::max(v1, f.lightPositions[i].y + radius);
  }
  if (u0 > u1) return {0, 0, 0, 0};
  const auto column = [&](float u, int32_t limit) {
    return lvmath::TruncClamped(std::floor((u - m.startX) / m.stepX), 0, limit);
  };
  const auto row = [&](float v, int32_t limit) {
    return lvmath::TruncClamped(std::floor((v - m.startY) / m.stepY), 0, limit);
  };
  return {column(u0, f.bufferWidth), row(v0, f.bufferHeight), column(u1, f.bufferWidth - 1) + 1,
          row(v1, f.bufferHeight - 1) + 1};
}

void AddLensTexture(FlareRenderer* r, float* pixels, const TextureEntry& entry, const uint8_t* argb) {
  const FlareState& s = r->flare;
  const LayerMapping m = MappingOf(r);
  const IntRect area = LitArea(r, m);
  if (area.xmin >= area.xmax || area.ymin >= area.ymax) return;
  const ArgbPicture picture{argb, entry.width, entry.height};
  // Where the texture is drawn smaller than its pixels, each frame pixel
  // averages the texels it covers, as mip levels do on the GPU.
  const float footprintX = static_cast<float>(entry.width) * s.lensScale.x * m.stepX;
  const float footprintY = static_cast<float>(entry.height) * s.lensScale.y * m.stepY;
  const bool averaged = footprintX > 1.0f || footprintY > 1.0f;
  const float inverseRadius = 1.0f / s.lensRadius;
  const float power = std::max(3.0f * s.lensFalloff + 0.2f, 0.0f);
  const float w = static_cast<float>(entry.width), h = static_cast<float>(entry.height);
  const Float2* lights = r->frame.lightPositions.data();
  const float* lightBrightness = r->frame.lightBrightness.data();
  const size_t lightCount = std::min(r->frame.lightPositions.size(), r->frame.lightBrightness.size());

  // What every row shares about a column: its position on the layer and on
  // the picture (texel centres sit at half steps, as on the GPU).
  struct Column {
    float u, px;
    AxisSpan span;
    bool inside;
  };
  std::vector<Column> columns(static_cast<size_t>(area.xmax - area.xmin));
  for (int32_t x = area.xmin; x < area.xmax; ++x) {
    Column& c = columns[static_cast<size_t>(x - area.xmin)];
    c.u = m.startX + static_cast<float>(x) * m.stepX;
    const float tx = (c.u - 0.5f) * s.lensScale.x - s.lensOffset.x;
    c.inside = tx >= 0.0f && tx <= 1.0f;
    c.px = tx * w - 0.5f;
    c.span = SpanOf(c.px, entry.width);
  }
  for (int32_t y = area.ymin; y < area.ymax; ++y) {
    const float v = m.startY + static_cast<float>(y) * m.stepY;
    const float ty = (v - 0.5f) * s.lensScale.y - s.lensOffset.y;
    if (!(ty >= 0.0f && ty <= 1.0f)) continue;
    const float py = ty * h - 0.5f;
    const AxisSpan rowSpan = SpanOf(py, entry.height);
    float* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(r->frame.bufferWidth) * 4;
    for (int32_t x = area.xmin; x < area.xmax; ++x) {
      const Column& c = columns[static_cast<size_t>(x - area.xmin)];
      if (!c.inside) continue;
      const float sum = LensIllumination(lights, lightBrightness, lightCount, inverseRadius, c.u, v);
      if (!(sum > 0.0f)) continue;
      const float amount = TablePow(sum, power) * s.lensBrightness;
      const TexelF t =
          averaged ? SampleArea(picture, c.px, py, 0.5f * std::max(footprintX, 1.0f), 0.5f * std::max(footprintY, 1.0f))
                   : BlendTexels(picture, c.span, rowSpan);
      const float k = amount * t.alpha * (1.0f / (255.0f * 255.0f));
      row[x * 4 + 0] += t.red * k;
      row[x * 4 + 1] += t.green * k;
      row[x * 4 + 2] += t.blue * k;
    }
  }
}

// The copy the aberration reads, in the handle kept with the frame buffers.
float* LockFrameCopy(FlareRenderer* r, uint64_t bytes) {
  HandleMemory* memory = r->memory;
  if (r->cpu.copyCapacity < bytes) {
    memory->DisposeHandle(r->cpu.copyHandle);
    r->cpu.copyCapacity = 0;
    r->cpu.copyHandle = memory->NewHandle(bytes);
    if (r->cpu.copyHandle == nullptr) return nullptr;
    r->cpu.copyCapacity = bytes;
  }
  return static_cast<float*>(LockPassHandle(r, r->cpu.copyHandle));
}

constexpr int32_t kAberrationRedBlue = 2;

}  // namespace

void* LockPassHandle(FlareRenderer* r, MemoryHandle handle) {
  UnlockPassHandle(r);  // one pass at a time
  void* bytes = r->memory->LockHandle(handle);
  if (bytes != nullptr) r->frame.passLock = handle;
  return bytes;
}

void UnlockPassHandle(FlareRenderer* r) {
  if (r->frame.passLock == nullptr) return;
  r->memory->UnlockHandle(r->frame.passLock);
  r->frame.passLock = nullptr;
}

TextureEntry* LensPictureForFrame(FlareRenderer* r) {
  const FlareState& s = r->flare;
  if (s.lensTexture == 0 || !(s.lensRadius > 0.0f) || !(s.lensScale.x > 0.0f) || !(s.lensScale.y > 0.0f))
    return nullptr;
  if (r->frame.lightPositions.empty() || r->memory == nullptr) return nullptr;
  TextureEntry* entry = LensPassEntry(r, s.lensTexture);
  if (entry == nullptr || (entry->pixels == nullptr && !r->frame.readsLensFile)) return nullptr;
  if (!LoadLensPicture(r, entry) || entry->width <= 0 || entry->height <= 0) return nullptr;
  return entry;
}

void LoadLensPictureOf(FlareRenderer* r, const Flare* flare) {
  // As the frame will read the flare's globals (RenderFlare): a pass that
  // draws nothing reads nothing.
  const FlareParam* lens = FindParam(flare, pid::kTextureImage);
  const ParamXY scale = ParamPoint(flare, pid::kScale);
  if (lens == nullptr || lens->value.texture.index == 0 || !(ParamFloat(flare, pid::kLensRadius) > 0.0f) ||
      !(scale.x > 0.0f) || !(scale.y > 0.0f) || r->memory == nullptr)
    return;
  if (TextureEntry* entry = LensPassEntry(r, lens->value.texture.index)) LoadLensPicture(r, entry);
}

void ApplyLensTexture(FlareRenderer* r, float* pixels) {
  if (pixels == nullptr || r->frame.gpuActive || r->frame.pixelCount == 0) return;
  TextureEntry* entry = LensPictureForFrame(r);
  if (entry == nullptr) return;
  const auto* argb = static_cast<const uint8_t*>(LockPassHandle(r, entry->pixels));
  if (argb == nullptr) return;
  AddLensTexture(r, pixels, *entry, argb);
  UnlockPassHandle(r);
}

int32_t ApplyChromaticAberration(FlareRenderer* r, float* pixels) {
  const FlareState& s = r->flare;
  if (!(s.aberrationIntensity > 0.0f) || s.aberrationType == 0 || !(s.aberrationSpread > 0.0f)) return kRenderOk;
  const int32_t width = r->frame.bufferWidth, height = r->frame.bufferHeight;
  if (pixels == nullptr || r->frame.pixelCount == 0 || r->memory == nullptr) return kRenderOk;
  const uint64_t bytes = static_cast<uint64_t>(r->frame.pixelCount) * 16;
  float* copy = LockFrameCopy(r, bytes);
  if (copy == nullptr) return kRenderOutOfMemory;
  std::memcpy(copy, pixels, static_cast<size_t>(bytes));
  const FloatPicture source{copy, width, height};
  const float twoI = 2.0f * s.aberrationIntensity;
  // The shift grows linearly from 0 at the centre to 0.002 x spread x the
  // size at the edges: (x - W/2) / (W/2) x W x 0.002 x S, written without
  // the division so that a frame one pixel wide shifts nothing.
  const float k = 0.002f * s.aberrationSpread;
  const bool redBlue = s.aberrationType == kAberrationRedBlue;
  for (int32_t y = 0; y < height; ++y) {
    const float dy = (2.0f * static_cast<float>(y) - static_cast<float>(height)) * k;
    float* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    const float* original = copy + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int32_t x = 0; x < width; ++x) {
      const float dx = (2.0f * static_cast<float>(x) - static_cast<float>(width)) * k;
      float* px = row + x * 4;
      const float* c = original + x * 4;
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      if (redBlue) {
        // Both channels move from the original towards their shifted
        // samples, so an intensity near 0 leaves the image as it was.
        const TexelF far = SampleBilinear(source, fx - 2.0f * dx, fy - 2.0f * dy);
        const TexelF near = SampleBilinear(source, fx - dx, fy - dy);
        px[2] = lvmath::MaxF(c[2] + twoI * (far.blue - c[2]), 0.0f);
        px[1] = lvmath::MaxF(c[1] + twoI * (near.green - c[1]), 0.0f);
      } else {
        const TexelF p = SampleBilinear(source, fx - dx, fy - dy);
        px[0] = lvmath::MaxF(c[0] + twoI * (p.red - c[0]), 0.0f);
        px[2] = lvmath::MaxF(c[2] + s.aberrationIntensity * (p.blue - c[2]), 0.0f);
      }
    }
  }
  UnlockPassHandle(r);
  return kRenderOk;
}

int32_t ApplyColorCorrection(FlareRenderer* r, float* pixels) {
  const float saturation = r->flare.saturation, contrast = r->flare.contrast;
  if ((saturation == 1.0f && contrast == 1.0f) || pixels == nullptr) return kRenderOk;
  // Converting to hue, lightness and saturation, scaling the saturation and
  // converting back moves each channel c to L + s (c - L), L the lightness
  // (max + min) / 2: for a fixed hue and lightness every channel is linear
  // in the saturation. Written so, the pass needs no division and no
  // special case for greys and near-whites, four channels at a time.
  const __m128 s = _mm_set1_ps(saturation);
  const __m128 limit = _mm_set1_ps(r->frame.bitDepth != 32 ? 1.0f : std::numeric_limits<float>::infinity());
  const __m128 half = _mm_set1_ps(0.5f), zero = _mm_setzero_ps();
  const __m128 curve = _mm_set1_ps(contrast - 1.0f), identity = _mm_set1_ps(2.0f - contrast);
  const __m128 toward = _mm_set1_ps(contrast), grey = _mm_set1_ps((1.0f - contrast) * 0.5f);
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 colourLanes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  float* px = pixels;
  for (uint32_t i = 0; i < r->frame.pixelCount; ++i, px += 4) {
    const __m128 original = _mm_loadu_ps(px);
    __m128 c = _mm_min_ps(limit, original);  // NaN stays NaN here
    if (saturation != 1.0f) {
      const __m128 g = _mm_shuffle_ps(c, c, _MM_SHUFFLE(1, 1, 1, 1)), b = _mm_shuffle_ps(c, c, _MM_SHUFFLE(2, 2, 2, 2));
      const __m128 red = _mm_shuffle_ps(c, c, _MM_SHUFFLE(0, 0, 0, 0));
      const __m128 lightness =
          _mm_mul_ps(_mm_add_ps(_mm_max_ps(_mm_max_ps(red, g), b), _mm_min_ps(_mm_min_ps(red, g), b)), half);
      c = _mm_add_ps(lightness, _mm_mul_ps(s, _mm_sub_ps(c, lightness)));
    }
    if (contrast > 1.0f) {
      // An S-curve around 0.5 blended with the identity: (0.5 / c)^8.
      const __m128 q = _mm_div_ps(half, c);
      const __m128 q2 = _mm_mul_ps(q, q);
      const __m128 q4 = _mm_mul_ps(q2, q2);
      c = _mm_add_ps(_mm_div_ps(curve, _mm_add_ps(_mm_mul_ps(q4, q4), one)), _mm_mul_ps(identity, c));
    } else if (contrast < 1.0f) {
      c = _mm_add_ps(_mm_mul_ps(toward, c), grey);
    }
    // Negative and NaN channels become 0 (max gives its second operand for
    // NaN); the fourth channel stays as it was.
    c = _mm_max_ps(c, zero);
    _mm_storeu_ps(px, _mm_or_ps(_mm_and_ps(colourLanes, c), _mm_andnot_ps(colourLanes, original)));
  }
  return kRenderOk;
}

void DrawTriggerPreview(FlareRenderer* r, float* pixels) {
  const FlareElement* element = r->previewElement;
  if (element == nullptr) return;
  r->previewElement = nullptr;
  if (!ParamOn(element, pid::kPreviewTrigger) || pixels == nullptr) return;

  // The element's trigger zone with the trigger on and nothing but the value
  // asked for: its brightness then comes out as the trigger value itself.
  ElementState zone{};
  zone.element = element;
  zone.triggerActive = 1;
  zone.triggerType = ParamChoice(element, pid::kTriggerType);
  zone.triggerMode = 0;  // Object Position: the pixel is the object
  zone.expansion = ParamFloat(element, pid::kExpansion) / 100.0f;
  zone.borderWidth = ParamFloat(element, pid::kBorderWidth) / 100.0f;
  zone.outerFalloff = ParamFloat(element, pid::kOuterFalloff) / 100.0f;
  zone.innerFalloff = ParamFloat(element, pid::kInnerFalloff) / 100.0f;
  zone.falloffType = ParamChoice(element, pid::kFalloffType);
  const ParamXY location = ParamPoint(element, pid::kTriggerLocation);
  zone.triggerLocationX = location.x / 100.0f;
  zone.triggerLocationY = location.y / 100.0f;
  const ParamXY stretchOffset = ParamPoint(element, pid::kStretchOffset);
  zone.stretchOffsetX = stretchOffset.x / 100.0f;
  zone.stretchOffsetY = stretchOffset.y / 100.0f;
  const ParamXY stretch = ParamPoint(element, pid::kTriggerStretch);
  zone.triggerStretchInvX = 1.0f / std::max(stretch.x / 100.0f, 0.001f);
  zone.triggerStretchInvY = 1.0f / std::max(stretch.y / 100.0f, 0.001f);
  zone.brightness = 0.0f;
  zone.brightnessOffset = 1.0f;

  const int32_t width = r->frame.bufferWidth, height = r->frame.bufferHeight;
  for (int32_t y = 0; y < height; ++y) {
    float* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int32_t x = 0; x < width; ++x) {
      ElementState s = zone;
      EvaluateTrigger(
          r, &s,
          {static_cast<float>(x) / static_cast<float>(width), static_cast<float>(y) / static_cast<float>(height)});
      row[x * 4] += 0.5f * s.triggerValue;
    }
  }
}
