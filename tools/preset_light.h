// How much of the frame a preset lights: the preset drawn On Black on the CPU
// path at 160 x 90, its light at (0.35, 0.4) of the frame (off-centre, as a
// user first places it), and the brightness measured over the whole frame
// and in its corners. A flare keeps the frame away from its light dark; a
// haze lifts all of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Flare;
struct FlareRenderer;

struct PresetLight {
  double mean = 0;    // the frame's mean of (R + G + B) / 3, 0..1
  double corner = 0;  // the same over the four corner blocks (a tenth of each side)
};

// Measures with a renderer made by InitRenderer (the GPU disabled); the
// renderer's texture library resolves the preset's pictures. Returns false
// when the frame could not be drawn. With `picture`, the frame's 8-bit ARGB
// pixels (kLightWidth x kLightHeight, rows top first) are kept there.
inline constexpr int32_t kLightWidth = 160, kLightHeight = 90;
bool MeasurePresetLight(FlareRenderer* renderer, const Flare& flare, PresetLight& out,
                        std::vector<uint8_t>* picture = nullptr);
// The measure alone, of such a frame drawn elsewhere (through a host):
// kLightWidth x kLightHeight 8-bit ARGB pixels, `row_bytes` apart.
PresetLight MeasureFrameLight(const uint8_t* argb, size_t row_bytes);

// The stock presets whose names ask for a haze (by their name alone, the
// folder aside): their frame may be lit throughout.
bool NameAsksForHaze(const std::string& name);

// The most a preset's frame may be lit unless its name asks for haze.
inline constexpr double kFlareMeanLimit = 0.12;
inline constexpr double kFlareCornerLimit = 0.03;
