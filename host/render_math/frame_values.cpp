/*
 * Derives a frame's sizes at the current downsampling, positions normalised to those sizes, the
 * time in seconds and the rotation offset in radians, guarding every division against a zero size
 * or scale.
 */
#include "host/render_math/frame_values.h"

#include "common/fixed_point.h"
#include "host/render_math/numeric.h"

namespace {

int32_t Downsampled(int32_t size, const PF_RationalScale& factor) {
  if (size <= 0) return 0;
  // A non-positive numerator or a zero denominator counts as full resolution.
  if (factor.num <= 0 || factor.den == 0) return size;
  // The 64-bit product avoids overflow before dividing: 1920 x 1 / 2 gives 960.
  const uint64_t scaled = static_cast<uint64_t>(size) * static_cast<uint64_t>(factor.num) / factor.den;
  return render_math_detail::Saturate32(static_cast<int64_t>(scaled));
}

float Over(double value, int32_t size) { return size > 0 ? static_cast<float>(value / size) : 0.0f; }

}  // namespace

Point2F NormalizeToLayer(double x, double y, int32_t layer_width, int32_t layer_height) {
  return {Over(x, layer_width), Over(y, layer_height)};
}

FrameGeometry DeriveFrameGeometry(const FrameGeometryInput& in) {
  FrameGeometry g{};
  g.layer_width = Downsampled(in.width, in.downsample_x);
  g.layer_height = Downsampled(in.height, in.downsample_y);
  g.output_origin = NormalizeToLayer(in.output_origin_x, in.output_origin_y, g.layer_width, g.layer_height);
  g.light = NormalizeToLayer(in.position_x, in.position_y, g.layer_width, g.layer_height);
  g.center = NormalizeToLayer(FixedToDouble(in.center_x), FixedToDouble(in.center_y), g.layer_width, g.layer_height);
  // A zero time scale gives 0 seconds instead of dividing by zero.
  g.time_seconds = in.time_scale != 0 ? static_cast<float>(in.current_time) / static_cast<float>(in.time_scale) : 0.0f;
  return g;
}

float RotationOffsetRadians(PF_Fixed degrees) {
  const int32_t turn = 360 * kFixedOne;
  // The remainder keeps the sign of `degrees`, so -450 degrees becomes -90 degrees, that is -pi /
  // 2.
  return static_cast<float>(degrees % turn) * 3.14159265358979323846f / (180.0f * kFixedOne);
}
