// The two per-flare modifiers that flare placement applies before each draw:
// the flicker offset and the dimming by the foreground layers.
// Both read the host through its callbacks and suites; their arithmetic
// lives in host/render_math (flicker.h, occlusion.h).
#pragma once

#include <cstdint>

#include "sdk/host_api.h"
#include "host/render_math/frame_values.h"

// The brightness offset in percent at the input record's current time,
// drawn from a random sequence that starts at `seed` ("Random Seed", or for
// tracked lights light index x 1000 + "Random Seed"), so every render of a
// frame gets the same flicker. Returns 0 or a host error (then `offset` is
// left as it was).
PF_Err ComputeFlicker(PF_InData* in_data, uint32_t seed, float* offset);

// Where the light is, for the occlusion.
struct OcclusionLight {
  Point2F position;  // normalised to the layer
  float space_x, space_y;  // in layer pixels or world units
  float depth;             // z in space; 0 for a 2D light
  bool is_3d;
};

// Dims `brightness` (and may reduce `scale`) where the five foreground
// layers (null when absent) cover the light, and tints `color` when it is
// given. Returns 0 or a host error.
PF_Err SampleForegroundOcclusion(PF_InData* in_data, PF_EffectWorld* const foreground[5], int32_t sample_method,
                                 int32_t radius, int16_t bit_depth, const OcclusionLight& light, int32_t layer_width,
                                 int32_t layer_height, float* brightness, float* scale, PF_Pixel* color);
