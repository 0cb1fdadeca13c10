// The values one frame derives from the host's records and parameters before
// any flare is placed: sizes at the current resolution and positions
// normalised to the layer (x 0 at the left edge to 1 at the right, y 0 at
// the top to 1 at the bottom), as the flare engine takes them.
#pragma once
#include <cstdint>

#include "sdk/host_api.h"

struct Point2F {
  float x, y;
};

struct FrameGeometryInput {
  int32_t width, height;  // the layer at full resolution (input record)
  PF_RationalScale downsample_x, downsample_y;
  int32_t output_origin_x, output_origin_y;  // of the output buffer
  double position_x, position_y;             // "Position XY", layer pixels
  PF_Fixed center_x, center_y;               // "Center Position", 16.16
  int32_t current_time;
  uint32_t time_scale;
};

struct FrameGeometry {
  int32_t layer_width, layer_height;  // at the current resolution
  Point2F output_origin;
  Point2F light;
  Point2F center;
  float time_seconds;
};

// A downsample factor with a zero part counts as full resolution, and a
// layer of zero size normalises every position to 0, so that no division by
// zero reaches the engine.
FrameGeometry DeriveFrameGeometry(const FrameGeometryInput& in);

// (x / layer width, y / layer height); 0 on an axis of zero size.
Point2F NormalizeToLayer(double x, double y, int32_t layer_width, int32_t layer_height);

// "Rotation Offset" (16.16 degrees) in radians, turns beyond one dropped.
float RotationOffsetRadians(PF_Fixed degrees);
