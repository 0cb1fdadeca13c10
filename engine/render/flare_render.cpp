/*
 * Draws one placed flare into the open frame. RenderFlare first copies the placement into the
 * renderer's per-flare state and appends the light's position and brightness to the frame's lists.
 * It then derives the light colour and the flare-wide parameters, and hands each drawn element to
 * its GPU or CPU drawer. Last, ColorizeFlare adds the flare buffer into the frame sum and clears
 * it for the next flare. SetFlareGlobals reads perspectiveScale and calls MatteFade, so it must
 * run after the per-flare state is filled.
 */
#include "engine/render/flare_render.h"

#include <algorithm>
#include <cstring>

#include "engine/elements/element_registry.h"
#include "engine/render/color_space.h"
#include "engine/render/element_params.h"
#include "engine/render/element_state.h"
#include "engine/render/fast_math.h"
#include "engine/render/gpu_seam.h"

namespace {

// Light colour: in Tint mode the hue and saturation of the light at half
// lightness, and how strongly the flare is pulled towards it (0 for white).
void SetFlareColor(FlareRenderer* r, LightColor light) {
  r->flare.color[0] = static_cast<float>(light.red) / 255.0f;
  r->flare.color[1] = static_cast<float>(light.green) / 255.0f;
  r->flare.color[2] = static_cast<float>(light.blue) / 255.0f;
  if (r->frame.colorMode == kColorMultiply) {
    r->flare.colorizeAmount = 0.0f;
    return;
  }
  // Colorize strength worked through: white (1,1,1) has lightness 1 and saturation 0, so sigma is
  // 0, v is 1 and the amount is 0. Pure red has lightness 0.5 and saturation 1, so sigma is 0.5, v
  // is 0 and the amount is 1.
  const Hsl hsl = RgbToHsl({r->flare.color[0], r->flare.color[1], r->flare.color[2]});
  const Rgb tint = HslToRgb({hsl.hue, 0.5f, std::min(2.0f * hsl.lightness, 1.0f) * hsl.saturation});
  r->flare.color[0] = tint.red;
  r->flare.color[1] = tint.green;
  r->flare.color[2] = tint.blue;
  const float sigma = std::min(hsl.saturation, 1.0f) / 2.0f;
  // Sigma never exceeds 0.5, so the divisor stays at 0.5 or more.
  const float v = std::min(std::max(hsl.lightness - sigma, 0.0f) / (1.0f - sigma), 1.0f);
  r->flare.colorizeAmount = std::min(2.0f * (1.0f - v), 1.0f);
}

// Global values that the element drawing and the after-passes read.
void SetFlareGlobals(FlareRenderer* r, const Flare* flare, int32_t seedOffset) {
  UnpackColor(ParamColor(flare, pid::kColor), r->flare.globalColor);
  r->flare.blendMode = ParamChoice(flare, pid::kBlendMode);
  // A NaN or out-of-range seed becomes INT32_MIN here rather than an undefined conversion.
  const int32_t globalSeed = lvmath::TruncToInt32(ParamFloat(flare, pid::kSeed));
  // Adding as unsigned wraps on overflow instead of overflowing a signed int.
  r->flare.seed = static_cast<int32_t>(static_cast<uint32_t>(globalSeed) + static_cast<uint32_t>(seedOffset));
  r->flare.matteShape = ParamChoice(flare, pid::kMatteShape);
  r->flare.matteStartRange = ParamFloat(flare, pid::kMatteStartRange) / 100.0f;
  r->flare.matteFadeAmount = ParamFloat(flare, pid::kMatteFadeAmount) / 100.0f;
  r->flare.aberrationType = ParamChoice(flare, pid::kAberrationType);
  r->flare.aberrationIntensity = ParamFloat(flare, pid::kAberrationIntensity) / 100.0f;
  r->flare.aberrationSpread = ParamFloat(flare, pid::kAberrationSpread) / 100.0f;
  r->flare.saturation = 1.0f + ParamFloat(flare, pid::kSaturation) / 100.0f;
  r->flare.contrast = 1.0f + ParamFloat(flare, pid::kContrast) / 100.0f;
  const FlareParam* lens = FindParam(flare, pid::kTextureImage);
  r->flare.lensTexture = lens != nullptr ? lens->value.texture.index : 0;
  r->flare.lensRadius = ParamFloat(flare, pid::kLensRadius) * r->flare.perspectiveScale / 100.0f;
  r->flare.lensBrightness = ParamFloat(flare, pid::kLensBrightness) / 100.0f;
  r->flare.lensFalloff = ParamFloat(flare, pid::kLensFalloff);
  const ParamXY offset = ParamPoint(flare, pid::kOffset);
  // An offset of 50% maps to 0, so the offset is measured from the middle.
  r->flare.lensOffset = {offset.x / 100.0f - 0.5f, offset.y / 100.0f - 0.5f};
  const ParamXY scale = ParamPoint(flare, pid::kScale);
  r->flare.lensScale = {scale.x / 100.0f, scale.y / 100.0f};

  r->flare.lensBrightness *= MatteFade(r, 0.0f);
  // The scale is inverted only when both axes are non-zero; otherwise it keeps its percent/100
  // value, zero included.
  if (r->flare.lensScale.x != 0.0f && r->flare.lensScale.y != 0.0f) r->flare.lensScale = {1.0f / r->flare.lensScale.x, 1.0f / r->flare.lensScale.y};
}

constexpr int32_t kShapeTexture = 2;  // "Shape Type": Polygon, Circle, Texture

// Whether the element draws its objects with one of the five custom-layer
// textures at the end of the element list.
bool ShowsCustomLayer(const FlareRenderer* r, const FlareElement& e) {
  if (e.type != kElementMultiIris && e.type != kElementLensOrbs && e.type != kElementIris) return false;
  if (ParamChoice(&e, pid::kShapeType) != kShapeTexture) return false;
  const FlareParam* texture = FindParam(&e, pid::kTextureImage);
  // Computed as int64 so that a texture list shorter than kCustomLayerSlots gives a negative first
  // slot instead of a wrapped unsigned value.
  const int64_t firstSlot = static_cast<int64_t>(r->elementTextures.size()) - kCustomLayerSlots;
  return texture != nullptr && texture->kind == kParamTexture && texture->value.texture.index >= firstSlot;
}

}  // namespace

int32_t RenderFlare(FlareRenderer* r, const Flare* flare, const PlacedFlare& placed) {
  if (!r->frame.open || !IsUsableFlare(flare)) return 0;
  FlareState& f = r->flare;
  f.flare = flare;
  f.lightPosition = placed.lightPosition;
  f.center = placed.center;
  f.rotation = placed.rotation;
  // With the switch on, offsets follow the scale fully, whatever blend the caller gave.
  f.offsetScaleBlend = ParamOn(flare, pid::kScaleOffsetSwitch) ? 1.0f : placed.offsetBlend;

  const float b = placed.brightness / 100.0f;
  // Brightness above 100% grows at 0.7 of its rate. The curve is continuous at 1 (0.7 + 0.3), and
  // 200% gives 1.7.
  const float shaped = b > 1.0f ? 0.7f * b + 0.3f : b;
  f.brightness = (1.0f + ParamFloat(flare, pid::kBrightness) / 100.0f) * shaped;
  f.scale = placed.scale / 100.0f;
  f.perspectiveScale = placed.perspective;

  // One entry is appended per rendered flare, so both lists grow with every call in the frame.
  r->frame.lightPositions.push_back(f.lightPosition);
  r->frame.lightBrightness.push_back(f.brightness);

  SetFlareColor(r, placed.lightColor);
  SetFlareGlobals(r, flare, placed.seedOffset);

  const bool solo = FlareHasSolo(flare);
  bool layersUploaded = false;
  for (const auto& element : flare->elements) {
    if (element == nullptr || !IsElementDrawn(*element, solo)) continue;
    // The GPU samples the custom layers as textures: they go up once per
    // flare, before the first element that shows one.
    if (r->frame.gpuActive && !layersUploaded && ShowsCustomLayer(r, *element)) {
      UploadCustomLayerTextures(r);
      layersUploaded = true;
    }
    const ElementDrawers* drawers = FindElementDrawers(element->type);
    if (drawers == nullptr) continue;  // reserved and unknown types draw nothing
    const ElementDrawer draw = r->frame.gpuActive ? drawers->gpu : drawers->cpu;
    // A drawer that fails leaves its element undrawn; the flare goes on.
    if (draw != nullptr) draw(r, element.get());
  }
  ColorizeFlare(r);
  return 0;
}

void ColorizeFlare(FlareRenderer* r) {
  if (r->frame.gpuActive) {
    GpuColorizeFlare(r);
    return;
  }
  // Only the part of the flare buffer that was drawn into can be non-zero;
  // adding the rest would add zeros.
  const IntRect d = r->cpu.flareDirty;
  // The dirty rectangle is reset before the early return, so the next flare starts empty even when
  // nothing was drawn.
  r->cpu.flareDirty = {0, 0, 0, 0};
  if (r->cpu.flareBuffer == nullptr || d.xmin >= d.xmax || d.ymin >= d.ymax) return;
  const size_t rowFloats = static_cast<size_t>(d.xmax - d.xmin) * 4;
  const float amount = r->flare.colorizeAmount;
  const float color[3] = {r->flare.color[0], r->flare.color[1], r->flare.color[2]};
  for (int32_t y = d.ymin; y < d.ymax; ++y) {
    // The same offset serves both buffers, which share the row width bufferWidth and four floats
    // per pixel.
    const size_t start = (static_cast<size_t>(y) * static_cast<size_t>(r->frame.bufferWidth) + d.xmin) * 4;
    float* flarePx = r->cpu.flareBuffer + start;
    float* framePx = r->cpu.frameBuffer + start;
    if (amount > 0.0f) {
      for (size_t i = 0; i < rowFloats; i += 4) {
        const float* c = flarePx + i;
        // HSL lightness of the drawn pixel: the mean of its largest and smallest channel.
        const float lum = (std::max(std::max(c[0], c[1]), c[2]) + std::min(std::min(c[0], c[1]), c[2])) * 0.5f;
        for (int k = 0; k < 3; ++k) {
          // Below half lightness the colour is scaled by 2 x lum, so lum 0.25 gives half the
          // colour. At lum 1 the result is 0.75 x colour + 0.5.
          const float tinted = lum <= 0.5f ? color[k] * 2.0f * lum
                                           : color[k] * (1.0f - std::min(1.0f, (lum - 0.5f) * 0.5f)) + (lum - 0.5f);
          // Mixes the plain and the tinted value by amount. This branch adds only the first three
          // channels, while the branch with no tint adds all four.
          framePx[i + k] += c[k] * (1.0f - amount) + tinted * amount;
        }
      }
    } else {
      for (size_t i = 0; i < rowFloats; ++i) framePx[i] += flarePx[i];
    }
    // Clears only the drawn rows and columns, which are the only ones that can be non-zero.
    std::memset(flarePx, 0, rowFloats * sizeof(float));
  }
}
