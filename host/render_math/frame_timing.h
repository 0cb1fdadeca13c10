// When things are sampled: the time at which a custom or foreground layer
// slot is fetched, and the motion-blur sub-frames of one frame. All times are
// integers in the effect's time units.
#pragma once
#include <cstdint>

#include "sdk/host_api.h"

// "Time Sampling" of a layer slot.
constexpr int32_t kTimeSamplingStillFrame = 1;
constexpr int32_t kTimeSamplingCurrentTime = 2;

// A layer's duration in the effect's time scale, converted in single
// precision as trunc(time_scale / duration.scale * duration.value). A
// duration without a scale is 0.
int32_t ConvertLayerDuration(const A_Time& duration, uint32_t time_scale);

// The time a layer slot is sampled at, for a layer starting at `start` and
// lasting `duration`: its start for "Still Frame"; for "Current Time" the
// current time looped over the layer's own duration, also before the layer
// starts. A layer without a positive duration cannot loop and is sampled at
// its start.
int32_t LayerSampleTime(int32_t time_sampling, int32_t current_time, int32_t start, int32_t duration);

// "Motion Blur" popup: follow the composition's settings.
constexpr int32_t kMotionBlurCompSettings = 1;
// The most sub-frames one frame is split into: the highest "Samples" the
// parameter accepts. An expression can deliver more; each sub-frame is a
// full render, so the count stops here.
constexpr int32_t kMaxMotionBlurSubFrames = 24;

struct MotionBlurPlan {
  int32_t count;  // sub-frames, 1..kMaxMotionBlurSubFrames
  float weight;   // 1 / count
  double span;    // u: the shutter in time units
};

// `blur_applies`: both the composition's and the effect layer's motion-blur
// switches are on. Samples are rounded to the nearest count; a count below 1
// or a value that is not a number gives one sub-frame. A shutter angle with
// a zero denominator spans nothing.
MotionBlurPlan PlanMotionBlur(bool blur_applies, int32_t motion_blur_choice, double samples, int32_t shutter_num,
                              uint32_t shutter_den);

// t0 + trunc(index * span / count).
int32_t SubFrameTime(const MotionBlurPlan& plan, int32_t frame_time, int32_t index);

// Sub-frame flags handed to the frame renderer. "First" also marks a
// sub-frame after ones that drew nothing (`frame_begun` still clear), so the
// engine opens its frame with the first sub-frame that draws.
constexpr uint32_t kSubFrameFirst = 1;
constexpr uint32_t kSubFrameLast = 2;
uint32_t SubFrameFlags(const MotionBlurPlan& plan, int32_t index, bool frame_begun);
