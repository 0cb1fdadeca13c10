/*
 * Computes a seeded, reproducible flicker offset and plans where "Speed" is read to build the
 * phase that drives it. AdvanceFlickerState jumps the linear congruential generator straight to
 * any draw, so FlickerOffset can fetch the values and jitters of just the events around the phase
 * through DrawValue, ValueOf and EventTime. PlanSpeedSamples returns sample times. The speeds read
 * at those times are paired with the samples by index in FlickerPhase, and its result is the phase
 * given to FlickerOffset.
 */
#include "host/render_math/flicker.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr uint32_t kMultiplier = 214013u;
constexpr uint32_t kIncrement = 2531011u;
// Maps a draw of 0..32767 onto [0, 1]; the draw 32767 gives exactly 1.
constexpr double kDrawScale = 1.0 / 32767.0;

// Positions of the draws: 1 the first event, 2 the value before it, then
// for event k >= 0 its value at 3 + 2k and for k >= 1 its jitter at 2 + 2k.
double DrawValue(uint32_t seed, uint64_t n) {
  return FlickerDraw(seed, n) * kDrawScale;
}

double ValueOf(uint32_t seed, int64_t k) {
  // Event k = -1 takes draw 2 so that the stretch before the first event still has a value to
  // glide from; event 0 uses draw 3 and event 1 uses draw 5.
  return k < 0 ? DrawValue(seed, 2) : DrawValue(seed, 3 + 2 * static_cast<uint64_t>(k));
}

// Time of event k (k >= -1) in phase units.
double EventTime(uint32_t seed, double first, int64_t k) {
  // Events -1 and 0 carry no jitter. For k >= 1 the jitter (draw / 32767 - 0.5) x 0.25 lies in
  // [-0.125, 0.125].
  if (k <= 0) return first + static_cast<double>(k);
  const double jitter = (DrawValue(seed, 2 + 2 * static_cast<uint64_t>(k)) - 0.5) * 0.25;
  return first + static_cast<double>(k) + jitter;
}

uint32_t StepOf(int32_t time_step) {
  // Widened before llabs so the size of INT32_MIN, 2147483648, fits and then converts to uint32_t
  // exactly.
  return time_step == 0 ? 1u : static_cast<uint32_t>(std::llabs(static_cast<long long>(time_step)));
}

}  // namespace

uint32_t AdvanceFlickerState(uint32_t seed, uint64_t steps) {
  // The affine map x -> a x + c composed with itself by squaring.
  uint32_t a = kMultiplier, c = kIncrement;
  // The accumulator starts as the identity map x -> 1 x + 0. Every map here is a power of the same
  // step, so the order of composition does not matter.
  uint32_t accA = 1u, accC = 0u;
  while (steps > 0) {
    if (steps & 1u) {
      accA = accA * a;
      accC = accC * a + c;
    }
    // c is updated before a because squaring needs the old a: (a x + c) applied twice is a^2 x + a
    // c + c. For steps = 3 (binary 11) the accumulator collects f and then f^2, which gives f^3.
    c = c * a + c;
    a = a * a;
    steps >>= 1;
  }
  return accA * seed + accC;
}

int32_t FlickerDraw(uint32_t seed, uint64_t n) {
  // Bits 16 to 30 of the state give a number in 0..32767. With n = 0 the state is the seed itself.
  return static_cast<int32_t>((AdvanceFlickerState(seed, n) >> 16) & 0x7FFF);
}

float FlickerOffset(uint32_t seed, int32_t type, float amount, float speed, double phase) {
  if (!std::isfinite(phase)) phase = 0.0;
  const double first = DrawValue(seed, 1);
  // The last event at or before the phase: k = -1 before the first one.
  int64_t k = -1;
  if (phase >= first) {
    // Event k lies within 0.125 of first + k, so floor + 1 overshoots by at most one. For example,
    // first = 0.4 and phase 3.0 give k = 3, whose time of about 3.4 is past the phase, so the loop
    // steps back to k = 2. The cap keeps the double-to-integer conversion in range.
    const double whole = std::floor(phase - first);
    k = whole >= 9.0e15 ? static_cast<int64_t>(9.0e15) : static_cast<int64_t>(whole) + 1;
    while (k > -1 && EventTime(seed, first, k) > phase) --k;
  }
  const double previous = EventTime(seed, first, k), next = EventTime(seed, first, k + 1);
  const double value = ValueOf(seed, k);
  double offset;
  if (type == kFlickerSharp) {
    const double delta = phase - previous;
    // At speed 100 the width is 0.0097 x 100 + 0.03 = 1.0. The pulse rises over one width and
    // falls over the next. A width of 0 or less, which a negative speed can produce, leaves the
    // height at 0.
    const double width = static_cast<double>(speed) * 0.0097 + 0.03;
    double height = 0.0;
    if (width > 0.0) {
      if (delta < width)
        height = delta / width;
      else if (delta < 2.0 * width)
        height = (2.0 * width - delta) / width;
    }
    offset = (value - 0.5) * height;
  } else {
    // Consecutive event times differ by at least 0.75, so the divisor is never 0.
    const double lambda = (phase - previous) / (next - previous);
    offset = (1.0 - lambda) * (value - 0.5) + lambda * (ValueOf(seed, k + 1) - 0.5);
  }
  return static_cast<float>(static_cast<double>(amount) * offset);
}

std::vector<SpeedSample> PlanSpeedSamples(int32_t current_time, int32_t time_step, bool speed_varies) {
  std::vector<SpeedSample> samples;
  if (current_time <= 0) return samples;
  const int64_t step = StepOf(time_step);
  // Rounds up: a current time of 10 with a step of 4 gives 3 steps, at times 0, 4 and 8.
  const int64_t steps = (static_cast<int64_t>(current_time) + step - 1) / step;
  if (!speed_varies) {
    samples.push_back({0, steps});
    return samples;
  }
  if (steps <= static_cast<int64_t>(kMaxSpeedReads)) {
    for (int64_t i = 0; i < steps; ++i) samples.push_back({static_cast<int32_t>(i * step), 1});
    return samples;
  }
  const int64_t shares = static_cast<int64_t>(kMaxSpeedReads);
  for (int64_t s = 0; s < shares; ++s) {
    // Integer shares telescope, so the weights sum to exactly `steps`. For example, 130 steps give
    // a first share of 0..2, read at time 1 x step with weight 2.
    const int64_t begin = steps * s / shares, end = steps * (s + 1) / shares;
    samples.push_back({static_cast<int32_t>((begin + (end - begin) / 2) * step), end - begin});
  }
  return samples;
}

double FlickerPhase(const std::vector<SpeedSample>& samples, const std::vector<float>& speeds, int32_t time_step) {
  const double step = static_cast<double>(StepOf(time_step));
  double phase = 0.0;
  // Stops at the shorter vector.
  for (size_t i = 0; i < samples.size() && i < speeds.size(); ++i)
    phase += static_cast<double>(samples[i].steps) * step * static_cast<double>(speeds[i]) * 0.00001;
  return phase;
}
