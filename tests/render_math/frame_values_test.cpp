// The per-frame sizes and normalised positions handed to the flare engine.
#include <gtest/gtest.h>

#include <cmath>

#include "common/fixed_point.h"
#include "host/render_math/frame_values.h"

namespace {

// A 1920 x 1080 layer at half resolution is 960 x 540. Origin, light and centre are in those
// downsampled pixels: 96 / 960 = 0.1, -54 / 540 = -0.1, 480 / 960 = 0.5, 135 / 540 = 0.25. The
// time is 3003 / 30000 = 0.1001 s.
FrameGeometryInput HalfResolution() {
  FrameGeometryInput in{};
  in.width = 1920;
  in.height = 1080;
  in.downsample_x = {1, 2};
  in.downsample_y = {1, 2};
  in.output_origin_x = 96;
  in.output_origin_y = -54;
  in.position_x = 480.0;
  in.position_y = 135.0;
  in.center_x = DoubleToFixed(240.5);
  in.center_y = 270 * kFixedOne;
  in.current_time = 3003;
  in.time_scale = 30000;
  return in;
}

TEST(FrameGeometryTest, PositionsAreNormalisedToTheLayerAtItsCurrentResolution) {
  const FrameGeometry g = DeriveFrameGeometry(HalfResolution());
  EXPECT_EQ(g.layer_width, 960);
  EXPECT_EQ(g.layer_height, 540);
  EXPECT_FLOAT_EQ(g.output_origin.x, 0.1f);
  EXPECT_FLOAT_EQ(g.output_origin.y, -0.1f);
  EXPECT_FLOAT_EQ(g.light.x, 0.5f);
  EXPECT_FLOAT_EQ(g.light.y, 0.25f);
  EXPECT_FLOAT_EQ(g.center.x, 240.5f / 960.0f);
  EXPECT_FLOAT_EQ(g.center.y, 0.5f);
  EXPECT_FLOAT_EQ(g.time_seconds, 0.1001f);
}

TEST(FrameGeometryTest, DegenerateRecordsGiveZerosNotDivisionsByZero) {
  FrameGeometryInput in = HalfResolution();
  // A zero denominator counts as full resolution, so the width stays 1920 and light.x is 480 /
  // 1920 = 0.25.
  in.downsample_x = {1, 0};  // no denominator: full resolution
  in.height = 0;
  // Zero height and zero time scale give 0 for every value divided by them, not inf or NaN.
  in.time_scale = 0;
  const FrameGeometry g = DeriveFrameGeometry(in);
  EXPECT_EQ(g.layer_width, 1920);
  EXPECT_EQ(g.layer_height, 0);
  EXPECT_FLOAT_EQ(g.light.x, 0.25f);
  EXPECT_EQ(g.light.y, 0.0f);
  EXPECT_EQ(g.center.y, 0.0f);
  EXPECT_EQ(g.time_seconds, 0.0f);
}

// Whole turns of 360 degrees are removed and the sign is kept: 450 becomes 90 and -450 becomes
// -90. The most negative fixed-point angle still comes out finite.
TEST(FrameGeometryTest, RotationOffsetDropsWholeTurnsAndKeepsItsSign) {
  const float pi = 3.14159265f;
  EXPECT_FLOAT_EQ(RotationOffsetRadians(90 * kFixedOne), pi / 2);
  EXPECT_FLOAT_EQ(RotationOffsetRadians(450 * kFixedOne), pi / 2);
  EXPECT_FLOAT_EQ(RotationOffsetRadians(-450 * kFixedOne), -pi / 2);
  EXPECT_TRUE(std::isfinite(RotationOffsetRadians(INT32_MIN)));
}

}  // namespace
