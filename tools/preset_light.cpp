/*
 * Draws a preset on the CPU into a small ARGB frame and reduces it to two brightness figures: the
 * whole-frame mean and the mean over four corner blocks. A separate check tells, by exact name,
 * which presets may light the whole frame.
 */
#include "tools/preset_light.h"

#include <utility>
#include <vector>

#include "engine/flare_document.h"
#include "engine/render/flare_render.h"
#include "engine/render/frame.h"
#include "engine/render/renderer.h"

bool MeasurePresetLight(FlareRenderer* renderer, const Flare& flare, PresetLight& out, std::vector<uint8_t>* picture) {
  constexpr int32_t kWidth = kLightWidth, kHeight = kLightHeight;
  // Zero-filled, so any pixel the renderer leaves untouched counts as level 0.
  std::vector<uint8_t> argb(size_t(kWidth) * kHeight * 4, 0);
  FrameRequest request;
  request.outputPixels = argb.data();
  request.bufferWidth = request.layerWidth = kWidth;
  request.bufferHeight = request.layerHeight = kHeight;
  request.outputRowBytes = kWidth * 4;
  request.bitDepth = 8;
  request.renderMode = kOnBlack;
  request.colorMode = kColorTint;
  request.flags = 3;
  if (BeginFrame(renderer, request) != 0) return false;
  PlacedFlare placed;
  placed.lightPosition = {0.35f, 0.4f};
  RenderFlare(renderer, &flare, placed);
  if (FinishFrame(renderer) != 0) return false;

  // Measured before the buffer is moved out; rows are packed kWidth * 4 bytes apart, matching
  // outputRowBytes.
  out = MeasureFrameLight(argb.data(), size_t(kWidth) * 4);
  if (picture) *picture = std::move(argb);
  return true;
}

PresetLight MeasureFrameLight(const uint8_t* argb, size_t row_bytes) {
  constexpr int32_t kWidth = kLightWidth, kHeight = kLightHeight;
  auto level = [&](int32_t x, int32_t y) {
    const uint8_t* p = argb + size_t(y) * row_bytes + size_t(x) * 4;
    // Bytes 1 to 3 are red, green and blue, and alpha at byte 0 is ignored: (255, 0, 0) gives 1/3.
    return (p[1] + p[2] + p[3]) / (3.0 * 255.0);
  };
  double sum = 0;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) sum += level(x, y);
  // A tenth of each side: 16 x 9 pixels at 160 x 90, so the corner sum divides by 4 * 144.
  const int32_t cw = kWidth / 10, ch = kHeight / 10;
  double corners = 0;
  for (int32_t y = 0; y < ch; ++y)
    for (int32_t x = 0; x < cw; ++x)
      corners += level(x, y) + level(kWidth - 1 - x, y) + level(x, kHeight - 1 - y) +
                 level(kWidth - 1 - x, kHeight - 1 - y);
  PresetLight light;
  light.mean = sum / (double(kWidth) * kHeight);
  light.corner = corners / (4.0 * cw * ch);
  return light;
}

bool NameAsksForHaze(const std::string& name) {
  for (const char* haze : {"Sunset Haze", "Sea Glare", "Snow Glare", "Smoke Machine", "Dream Sequence"})
    if (name == haze) return true;
  return false;
}
