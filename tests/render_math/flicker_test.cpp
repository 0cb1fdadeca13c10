// The flicker: its generator, its events and values, and how often the
// phase needs "Speed".
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "host/render_math/flicker.h"

namespace {

// The generator stepped one draw at a time.
struct SteppedGenerator {
  uint32_t state;
  int32_t Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
  }
};

TEST(Flicker, JumpingAheadGivesTheDrawsOfSteppingOneByOne) {
  for (uint32_t seed : {0u, 1u, 95u, 4000000000u}) {
    SteppedGenerator g{seed};
    for (uint64_t n = 1; n <= 3000; ++n) ASSERT_EQ(FlickerDraw(seed, n), g.Next()) << "seed " << seed << " draw " << n;
  }
  EXPECT_EQ(AdvanceFlickerState(7, 0), 7u);
}

// With the phase at 0 ("Speed" 0, or time 0): the first event e is the
// first draw, the values before and after it the next two.
TEST(Flicker, AtPhaseZeroSmoothGlidesAndSharpPulsesOnlyNearTheFirstEvent) {
  for (uint32_t seed = 0; seed < 400; ++seed) {
    SteppedGenerator g{seed};
    const double e = g.Next() / 32767.0, before = g.Next() / 32767.0, after = g.Next() / 32767.0;
    const double lambda = 1.0 - e;
    const double smooth = 40.0 * ((1.0 - lambda) * (before - 0.5) + lambda * (after - 0.5));
    ASSERT_NEAR(FlickerOffset(seed, 1, 40.0f, 0.0f, 0.0), smooth, 1e-4) << seed;
    const float sharp = FlickerOffset(seed, kFlickerSharp, 40.0f, 0.0f, 0.0);
    if (e <= 0.94) {
      ASSERT_EQ(sharp, 0.0f) << seed;
    } else if (e > 0.94 + 1e-9) {
      ASSERT_NE(sharp, 0.0f) << seed;
    }
  }
}

TEST(Flicker, SameSeedAndPhaseGiveTheSameValueWithinHalfTheAmount) {
  int differing_seeds = 0;
  for (int type : {1, kFlickerSharp}) {
    for (double phase = 0.0; phase < 60.0; phase += 0.0137) {
      const float a = FlickerOffset(12, type, 50.0f, 10.0f, phase);
      EXPECT_EQ(a, FlickerOffset(12, type, 50.0f, 10.0f, phase));
      EXPECT_LE(std::fabs(a), 25.0f);
      if (a != FlickerOffset(1012, type, 50.0f, 10.0f, phase)) ++differing_seeds;
    }
  }
  EXPECT_GT(differing_seeds, 4000) << "another seed flickers otherwise";
  EXPECT_EQ(FlickerOffset(12, 1, 0.0f, 10.0f, 3.3), 0.0f) << "amount 0";
}

// Smooth flicker moves a little with a little phase and is rarely 0; sharp
// flicker is 0 between its pulses, which start at events 0.75 to 1.25
// phase units apart.
TEST(Flicker, SmoothGlidesAndSharpPulsesAtEventsOfTheStatedSpacing) {
  const double step = 0.0005;
  int smooth_zero = 0;
  std::vector<double> pulse_starts;
  float previous_smooth = FlickerOffset(77, 1, 100.0f, 0.0f, 0.0);
  bool was_zero = true;
  for (double phase = step; phase < 40.0; phase += step) {
    const float smooth = FlickerOffset(77, 1, 100.0f, 0.0f, phase);
    EXPECT_LT(std::fabs(smooth - previous_smooth), 0.1f) << "at " << phase;
    previous_smooth = smooth;
    if (smooth == 0.0f) ++smooth_zero;
    const bool zero = FlickerOffset(77, kFlickerSharp, 100.0f, 0.0f, phase) == 0.0f;
    if (was_zero && !zero) pulse_starts.push_back(phase);
    was_zero = zero;
  }
  EXPECT_LT(smooth_zero, 3);
  ASSERT_GT(pulse_starts.size(), 30u);
  for (size_t i = 1; i < pulse_starts.size(); ++i) {
    EXPECT_GE(pulse_starts[i] - pulse_starts[i - 1], 0.75 - 2 * step);
    EXPECT_LE(pulse_starts[i] - pulse_starts[i - 1], 1.25 + 2 * step);
  }
}

// The offset far along the timeline is found directly: a phase of a
// billion units is as cheap as one of one unit, and still in range.
TEST(Flicker, APhaseFarAlongIsFoundDirectly) {
  for (double phase : {1.0e6, 1.0e9, 4.0e12}) {
    const float v = FlickerOffset(3, 1, 80.0f, 50.0f, phase);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_LE(std::fabs(v), 40.0f);
  }
  EXPECT_TRUE(std::isfinite(FlickerOffset(3, 1, 80.0f, 50.0f, std::nan(""))));
}

struct PlanCase {
  const char* what;
  int32_t current_time, step;
  bool varies;
  size_t samples;
  int64_t steps;  // in all samples together
};

TEST(Flicker, SpeedIsReadABoundedNumberOfTimes) {
  const PlanCase kCases[] = {
      {"time 0: nothing to integrate", 0, 1, true, 0, 0},
      {"before time 0", -30, 1, true, 0, 0},
      {"a constant speed is read once, at frame 1", 1, 1, false, 1, 1},
      {"a constant speed is read once, at frame 1,000,000", 1000000, 1, false, 1, 1000000},
      {"a varying speed at every step while there are few", 10, 1, true, 10, 10},
      {"steps of 1001 units", 5005, 1001, true, 5, 5},
      {"a step that does not divide the time counts the last part", 5006, 1001, true, 6, 6},
      {"a varying speed far along is read kMaxSpeedReads times", 1000000, 1, true, kMaxSpeedReads, 1000000},
      {"a step of 0 counts as 1", 7, 0, true, 7, 7},
      {"a negative step counts by its size", 9, -3, true, 3, 3},
  };
  for (const PlanCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::vector<SpeedSample> plan = PlanSpeedSamples(c.current_time, c.step, c.varies);
    EXPECT_EQ(plan.size(), c.samples);
    int64_t steps = 0;
    for (const SpeedSample& s : plan) {
      steps += s.steps;
      EXPECT_GE(s.time, 0);
      EXPECT_LT(s.time, std::max(c.current_time, 1));
    }
    EXPECT_EQ(steps, c.steps);
  }
}

// For a constant speed, one read gives the phase of reading at every step.
TEST(Flicker, PhaseOfAConstantSpeedMatchesTheStepwiseSum) {
  const int32_t time = 90090, step = 1001;
  const std::vector<SpeedSample> once = PlanSpeedSamples(time, step, false);
  double stepwise = 0;
  for (int i = 0; i < 90; ++i) stepwise += step * 42.0 * 0.00001;
  EXPECT_NEAR(FlickerPhase(once, {42.0f}, step), stepwise, 1e-9);
}

}  // namespace
