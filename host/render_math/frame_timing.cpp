/*
 * Turns host times and the motion-blur settings into the integer times at which layers and
 * sub-frames are rendered. PlanMotionBlur fixes the sub-frame count and span once per frame.
 * SubFrameTime and SubFrameFlags then take that plan for each index from 0 to count - 1.
 */
#include "host/render_math/frame_timing.h"

#include "host/render_math/numeric.h"

using render_math_detail::Saturate32;
using render_math_detail::TruncSaturated;

int32_t ConvertLayerDuration(const A_Time& duration, uint32_t time_scale) {
  if (duration.scale == 0) return 0;
  // For example, time_scale 30, scale 600 and value 1200 give 30 / 600 x 1200 = 60.
  const float converted =
      static_cast<float>(time_scale) / static_cast<float>(duration.scale) * static_cast<float>(duration.value);
  return TruncSaturated(converted);
}

int32_t LayerSampleTime(int32_t time_sampling, int32_t current_time, int32_t start, int32_t duration) {
  if (time_sampling != kTimeSamplingCurrentTime || duration <= 0) return start;
  // The % operator truncates toward zero, so times before the start give a negative remainder,
  // which is then shifted into [0, duration). For example, start 10, duration 5 and current time 7
  // give -3, then 2, so the layer is sampled at time 12.
  int64_t offset = (static_cast<int64_t>(current_time) - start) % duration;
  if (offset < 0) offset += duration;
  return Saturate32(start + offset);
}

MotionBlurPlan PlanMotionBlur(bool blur_applies, int32_t motion_blur_choice, double samples, int32_t shutter_num,
                              uint32_t shutter_den) {
  int32_t count = 1;
  if (blur_applies && motion_blur_choice == kMotionBlurCompSettings) {
    // Adding 0.5 before truncating rounds to nearest: 2.5 samples give 3 sub-frames.
    const double rounded = samples + 0.5;
    if (rounded >= kMaxMotionBlurSubFrames)
      count = kMaxMotionBlurSubFrames;
    else if (rounded >= 1.0)  // false for NaN
      count = static_cast<int32_t>(rounded);
  }
  const double span = shutter_den != 0 ? 720.0 * shutter_num / shutter_den : 0.0;
  return {count, 1.0f / static_cast<float>(count), span};
}

int32_t SubFrameTime(const MotionBlurPlan& plan, int32_t frame_time, int32_t index) {
  // count is at least 1, so this never divides by zero.
  const double offset = index * plan.span * (1.0 / plan.count);
  return Saturate32(static_cast<int64_t>(frame_time) + TruncSaturated(offset));
}

uint32_t SubFrameFlags(const MotionBlurPlan& plan, int32_t index, bool frame_begun) {
  uint32_t flags = 0;
  if (index == 0 || !frame_begun) flags |= kSubFrameFirst;
  // With a single sub-frame, index 0 is marked both first and last.
  if (index == plan.count - 1) flags |= kSubFrameLast;
  return flags;
}
