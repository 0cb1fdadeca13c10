// When layer slots are sampled and how a frame splits into motion-blur
// sub-frames.
#include <gtest/gtest.h>

#include <limits>

#include "host/render_math/frame_timing.h"

namespace {

// Still Frame expects the layer's start whatever the composition time is. Current Time expects the
// start plus (now - start) wrapped into [0, duration) with a non-negative remainder: 160 gives 60,
// which wraps to 10, so 110; 90 gives -10, which wraps to 40, so 140.
TEST(LayerSampleTimeTest, StillFrameAndLoopedCurrentTime) {
  // A layer starting at 100 and lasting 50.
  const struct {
    // Sampling mode, composition time, layer start, layer duration and the time expected back.
    int32_t sampling, now, start, duration, expected;
  } cases[] = {
      {kTimeSamplingStillFrame, 137, 100, 50, 100},
      {kTimeSamplingStillFrame, -400, 100, 50, 100},
      {kTimeSamplingCurrentTime, 137, 100, 50, 137},
      {kTimeSamplingCurrentTime, 160, 100, 50, 110},   // past its end: loops
      {kTimeSamplingCurrentTime, 90, 100, 50, 140},    // before its start: wraps into its duration
      {kTimeSamplingCurrentTime, -400, 100, 50, 100},  // a whole number of loops before
      {kTimeSamplingCurrentTime, 137, 100, 0, 100},    // no duration: sampled at its start
      {kTimeSamplingCurrentTime, 137, 100, -5, 100},
      {kTimeSamplingCurrentTime, INT32_MAX, INT32_MIN, 7, INT32_MIN + 3},  // (2^32 - 1) mod 7 = 3, no overflow
  };
  for (const auto& c : cases)
    EXPECT_EQ(LayerSampleTime(c.sampling, c.now, c.start, c.duration), c.expected)
        << "sampling " << c.sampling << " at " << c.now << " duration " << c.duration;
}

// A duration comes as a value over its own scale and is re-expressed in the effect's units: 300 /
// 30 is 10 seconds, and at 600 units a second that is 6000.
TEST(LayerSampleTimeTest, DurationIsConvertedToTheEffectsTimeScale) {
  EXPECT_EQ(ConvertLayerDuration({300, 30}, 600), 6000);
  EXPECT_EQ(ConvertLayerDuration({1001, 30000}, 24), 0);  // shorter than one unit
  EXPECT_EQ(ConvertLayerDuration({300, 0}, 600), 0);       // no scale
  // The product 2^31 - 1 times 4,000,000,000 is far beyond int32; the expected result is held at
  // INT32_MAX instead of wrapping.
  EXPECT_EQ(ConvertLayerDuration({INT32_MAX, 1}, 4000000000u), INT32_MAX);
}

// The count rounds half up. Switch off, popup choice 2, below one, negative and NaN all fall back
// to a single sub-frame, and the count is capped at kMaxMotionBlurSubFrames.
TEST(MotionBlurTest, SubFrameTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    bool applies;
    int32_t choice;
    double samples;
    int32_t count;
  } cases[] = {
      {"2.4 rounds down", true, kMotionBlurCompSettings, 2.4, 2},
      {"2.5 rounds up", true, kMotionBlurCompSettings, 2.5, 3},
      {"five", true, kMotionBlurCompSettings, 5.0, 5},
      {"switches off", false, kMotionBlurCompSettings, 5.0, 1},
      {"popup Off", true, 2, 5.0, 1},
      {"below one", true, kMotionBlurCompSettings, 0.3, 1},
      {"negative", true, kMotionBlurCompSettings, -7.0, 1},
      {"not a number", true, kMotionBlurCompSettings, nan, 1},
      {"beyond the parameter's range", true, kMotionBlurCompSettings, 1e12, kMaxMotionBlurSubFrames},
  };
  for (const auto& c : cases) {
    // The shutter arguments 180 and 1 are the same in every case, so only the switch, the popup
    // and the sample count decide the count.
    const MotionBlurPlan plan = PlanMotionBlur(c.applies, c.choice, c.samples, 180, 1);
    EXPECT_EQ(plan.count, c.count) << c.what;
    // The weight is 1 / count in every row, so the sub-frames together add up to one full frame.
    EXPECT_FLOAT_EQ(plan.weight, 1.0f / c.count) << c.what;
  }
}

TEST(MotionBlurTest, FiveSubFramesSpreadOverTheShutter) {
  // The span of 180 units is split into five steps of 180 / 5 = 36, so sub-frame i lands at 1000 +
  // 36 i.
  const MotionBlurPlan plan = PlanMotionBlur(true, kMotionBlurCompSettings, 5.0, 1, 4);  // u = 180
  ASSERT_EQ(plan.count, 5);
  EXPECT_FLOAT_EQ(plan.weight, 0.2f);
  const int32_t times[] = {1000, 1036, 1072, 1108, 1144};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(SubFrameTime(plan, 1000, i), times[i]) << i;
    // When every earlier sub-frame drew something, only i = 0 carries kSubFrameFirst and only i =
    // 4 carries kSubFrameLast; the middle three carry neither.
    EXPECT_EQ(SubFrameFlags(plan, i, true), (i == 0 ? kSubFrameFirst : 0u) | (i == 4 ? kSubFrameLast : 0u)) << i;
  }
  // A sub-frame after ones that drew nothing opens the frame again.
  EXPECT_EQ(SubFrameFlags(plan, 2, false), kSubFrameFirst);
  // The final sub-frame after empty ones is both the first drawn and the last.
  EXPECT_EQ(SubFrameFlags(plan, 4, false), kSubFrameFirst | kSubFrameLast);
}

TEST(MotionBlurTest, OffsetsTruncateTowardZeroAndAZeroDenominatorSpansNothing) {
  const MotionBlurPlan negative = PlanMotionBlur(true, kMotionBlurCompSettings, 4.0, -3, 8);  // u = -270
  // The offset is i x u / count, truncated toward zero, so -270 / 4 = -67.5 gives -67, not -68.
  EXPECT_EQ(SubFrameTime(negative, 0, 1), -67);  // -67.5
  const MotionBlurPlan positive = PlanMotionBlur(true, kMotionBlurCompSettings, 4.0, 3, 8);
  EXPECT_EQ(SubFrameTime(positive, 10, 1), 77);  // 10 + 67.5
  const MotionBlurPlan odd = PlanMotionBlur(true, kMotionBlurCompSettings, 3.0, 1, 720);  // u = 1
  EXPECT_EQ(SubFrameTime(odd, 10, 2), 10);  // 2 / 3 truncates to 0
  const MotionBlurPlan no_den = PlanMotionBlur(true, kMotionBlurCompSettings, 4.0, 180, 0);
  // With a denominator of 0 the span is 0, so every sub-frame stays at the frame's own time.
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(SubFrameTime(no_den, 77, i), 77);
  // INT32_MIN plus the offset of -135 would go below the int32 range; the expected result is held
  // at INT32_MIN.
  EXPECT_EQ(SubFrameTime(negative, INT32_MIN, 2), INT32_MIN);

  // With the switch off there is one sub-frame, at the frame's time. It is both first and last
  // even when nothing was drawn before.
  const MotionBlurPlan single = PlanMotionBlur(false, kMotionBlurCompSettings, 5.0, 180, 1);
  EXPECT_EQ(SubFrameTime(single, 55, 0), 55);
  EXPECT_EQ(SubFrameFlags(single, 0, false), kSubFrameFirst | kSubFrameLast);
}

}  // namespace
