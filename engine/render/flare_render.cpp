#include "engine/render/flare_render.h"

#include <algorithm>
#include <cstring>

#include "engine/render/color_space.h"
#include "engine/render/element_drawers.h"
#include "engine/render/element_params.h"
#include "engine/render/element_state.h"
#include "engine/render/fast_math.h"
#include "engine/render/gpu_seam.h"

namespace {

// Light colour: in Tint mode the hue and saturation of the light at half
// lightness, and how strongly the flare is pulled towards it (0 for white).
void SetFlareColor(FlareRenderer* r, PF_Pixel light) {
  r->flareColor[0] = static_cast<float>(light.red) / 255.0f;
  r->flareColor[1] = static_cast<float>(light.green) / 255.0f;
  r->flareColor[2] = static_cast<float>(light.blue) / 255.0f;
  if (r->colorMode == kColorMultiply) {
    r->colorizeAmount = 0.0f;
    return;
  }
  const Hsl hsl = RgbToHsl({r->flareColor[0], r->flareColor[1], r->flareColor[2]});
  const Rgb tint = HslToRgb({hsl.hue, 0.5f, std::min(2.0f * hsl.lightness, 1.0f) * hsl.saturation});
  r->flareColor[0] = tint.red;
  r->flareColor[1] = tint.green;
  r->flareColor[2] = tint.blue;
  const float sigma = std::min(hsl.saturation, 1.0f) / 2.0f;
  const float v = std::min(std::max(hsl.lightness - sigma, 0.0f) / (1.0f - sigma), 1.0f);
  r->colorizeAmount = std::min(2.0f * (1.0f - v), 1.0f);
}

// Global values that the element drawing and the after-passes read.
void SetFlareGlobals(FlareRenderer* r, const Flare* flare, int32_t seedOffset) {
  UnpackColor(ParamColor(flare, pid::kColor), r->globalColor);
  r->blendMode = ParamChoice(flare, pid::kBlendMode);
  const int32_t globalSeed = lvmath::TruncToInt32(ParamFloat(flare, pid::kSeed));
  r->seed = static_cast<int32_t>(static_cast<uint32_t>(globalSeed) + static_cast<uint32_t>(seedOffset));
  r->matteShape = ParamChoice(flare, pid::kMatteShape);
  r->matteStartRange = ParamFloat(flare, pid::kMatteStartRange) / 100.0f;
  r->matteFadeAmount = ParamFloat(flare, pid::kMatteFadeAmount) / 100.0f;
  r->aberrationType = ParamChoice(flare, pid::kAberrationType);
  r->aberrationIntensity = ParamFloat(flare, pid::kAberrationIntensity) / 100.0f;
  r->aberrationSpread = ParamFloat(flare, pid::kAberrationSpread) / 100.0f;
  r->saturation = 1.0f + ParamFloat(flare, pid::kSaturation) / 100.0f;
  r->contrast = 1.0f + ParamFloat(flare, pid::kContrast) / 100.0f;
  const FlareParam* lens = FindParam(flare, pid::kTextureImage);
  r->lensTexture = lens != nullptr ? lens->value.texture.index : 0;
  r->lensRadius = ParamFloat(flare, pid::kLensRadius) * r->perspectiveScale / 100.0f;
  r->lensBrightness = ParamFloat(flare, pid::kLensBrightness) / 100.0f;
  r->lensFalloff = ParamFloat(flare, pid::kLensFalloff);
  const ParamXY offset = ParamPoint(flare, pid::kOffset);
  r->lensOffset = {offset.x / 100.0f - 0.5f, offset.y / 100.0f - 0.5f};
  const ParamXY scale = ParamPoint(flare, pid::kScale);
  r->lensScale = {scale.x / 100.0f, scale.y / 100.0f};

  r->lensBrightness *= MatteFade(r, 0.0f);
  if (r->lensScale.x != 0.0f && r->lensScale.y != 0.0f) r->lensScale = {1.0f / r->lensScale.x, 1.0f / r->lensScale.y};
}

using ElementDriver = int32_t (*)(FlareRenderer*, const FlareElement*);

// Multi Iris, Lens Orbs and Iris by "Shape Type": polygon, circle, texture.
// (On the GPU path the custom-layer textures are uploaded once per flare
// before the first texture shape that shows one.)
constexpr ElementDriver kShapeDrivers[] = {DrawPolygonElement, DrawCircleObjects, DrawTextureElement};

ElementDriver DriverFor(const FlareElement* e) {
  switch (e->type) {
    case kElementGlow:
      return DrawGlowElement;
    case kElementStreak:
      return DrawStreakElement;
    case kElementShimmer:
      return DrawShimmerElement;
    case kElementRing:
      return DrawRingElement;
    case kElementHoop:
      return DrawHoopElement;
    case kElementGlint:
      return DrawGlintElement;
    case kElementSparkle:
      return DrawSparkleElement;
    case kElementSpikeBall:
      return DrawSpikeBallElement;
    case kElementCaustic:
      return DrawCaustic;
    case kElementMultiIris:
    case kElementLensOrbs:
    case kElementIris: {
      const int32_t shape = ParamChoice(e, pid::kShapeType);
      return shape >= 0 && shape < 3 ? kShapeDrivers[shape] : nullptr;
    }
    default:
      return nullptr;  // reserved and unknown types draw nothing
  }
}

}  // namespace

int32_t RenderFlare(FlareRenderer* r, const Flare* flare, Float2 lightPosition, Float2 center, float rotation,
                    float brightness, float scale, float offsetBlend, float perspective, PF_Pixel lightColor,
                    int32_t seedOffset) {
  if (!r->frameOpen || !IsUsableFlare(flare)) return 0;
  r->currentFlare = flare;
  r->lightPosition = lightPosition;
  r->flareCenter = center;
  r->flareRotation = rotation;
  r->offsetScaleBlend = ParamOn(flare, pid::kScaleOffsetSwitch) ? 1.0f : offsetBlend;

  const float b = brightness / 100.0f;
  const float shaped = b > 1.0f ? 0.7f * b + 0.3f : b;
  r->flareBrightness = (1.0f + ParamFloat(flare, pid::kBrightness) / 100.0f) * shaped;
  r->dadovAcale = scale / 100.0f;
  r->perspectiveScale = perspective;

  r->lightPositions.push_back(r->lightPosition);
  r->lightBrightness.push_back(r->flareBrightness);

  SetFlareColor(r, lightColor);
  SetFlareGlobals(r, flare, seedOffset);

  const bool solo = FlareHasSolo(flare);
  for (const auto& element : flare->elements) {
    if (element == nullptr || !IsElementDrawn(*element, solo)) continue;
    // A driver that fails leaves its element undrawn; the flare goes on.
    if (const ElementDriver draw = DriverFor(element.get())) draw(r, element.get());
  }
  ColorizeFlare(r);
  return 0;
}

void ColorizeFlare(FlareRenderer* r) {
  if (r->gpuActive) {
    GpuColorizeFlare(r);
    return;
  }
  // Only the part of the flare buffer that was drawn into can be non-zero;
  // adding the rest would add zeros.
  const IntRect d = r->flareDirty;
  r->flareDirty = {0, 0, 0, 0};
  if (r->flareBuffer == nullptr || d.xmin >= d.xmax || d.ymin >= d.ymax) return;
  const size_t rowFloats = static_cast<size_t>(d.xmax - d.xmin) * 4;
  const float amount = r->colorizeAmount;
  const float color[3] = {r->flareColor[0], r->flareColor[1], r->flareColor[2]};
  for (int32_t y = d.ymin; y < d.ymax; ++y) {
    const size_t start = (static_cast<size_t>(y) * static_cast<size_t>(r->bufferWidth) + d.xmin) * 4;
    float* flarePx = r->flareBuffer + start;
    float* framePx = r->frameBuffer + start;
    if (amount > 0.0f) {
      for (size_t i = 0; i < rowFloats; i += 4) {
        const float* c = flarePx + i;
        const float lum = (std::max(std::max(c[0], c[1]), c[2]) + std::min(std::min(c[0], c[1]), c[2])) * 0.5f;
        for (int k = 0; k < 3; ++k) {
          const float tinted = lum <= 0.5f ? color[k] * 2.0f * lum
                                           : color[k] * (1.0f - std::min(1.0f, (lum - 0.5f) * 0.5f)) + (lum - 0.5f);
          framePx[i + k] += c[k] * (1.0f - amount) + tinted * amount;
        }
      }
    } else {
      for (size_t i = 0; i < rowFloats; ++i) framePx[i] += flarePx[i];
    }
    std::memset(flarePx, 0, rowFloats * sizeof(float));
  }
}
