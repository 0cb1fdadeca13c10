// Every effect parameter one frame (or motion-blur sub-frame) renders with,
// read once at the input record's current time. Placement works on copies
// of these values: a frame drawn again draws from the same snapshot.
#pragma once

#include <cstdint>

#include "sdk/host_api.h"

class SuiteHandler;

struct FrameSnapshot {
  // Read before anything is drawn (they decide whether anything is).
  double position_x = 0, position_y = 0;  // "Position XY", layer pixels
  float position_z = 0;
  PF_Fixed center_x = 0, center_y = 0;  // "Center Position", 16.16 pixels
  float brightness = 0;                 // percent
  float scale = 0;                      // percent
  float scale_offset = 0;               // 1 or 0
  int32_t render_mode = 1;

  // The rest.
  float rotation = 0;  // radians
  PF_Pixel color{};
  int32_t color_mode = 1;
  float evolution = 0;  // degrees
  uint8_t gpu = 0;
  int32_t source_type = 1;
  uint8_t disable_perspective_3d = 0;
  int32_t select_lights = 1, name_starts_with = 1;
  uint8_t use_light_color = 0, disable_perspective_lights = 0, use_light_intensity = 0, scale_from_intensity = 0;
  float light_color_mix = 0;  // 0..1
  uint8_t randomize_lights = 0;
  PF_PathID mask = 0;
  double mask_position = 0;  // degrees
  int32_t sampling = 1;
  float threshold = 0;  // 0..1
  bool track_brightness = false, track_scale = false, track_color = false, sample_color = false;
  int32_t sample_method = 1;
  int32_t light_radius = 0;  // 0..20
  uint8_t randomize_multiple = 0;
  int32_t random_seed = 0;
};

// Step one: the values that decide whether the frame draws at all.
PF_Err ReadDrawDecision(PF_InData* in_data, FrameSnapshot* snapshot);
// Step two: everything else.
PF_Err ReadRemainingParams(PF_InData* in_data, FrameSnapshot* snapshot);
