// The flicker's arithmetic: a random brightness offset that changes over
// time, smooth or sharp, reproducible from a seed.
//
// Its clock is the phase: the integral of the "Speed" curve over the
// effect's time (0.00001 x speed per time unit). Events fall at random
// intervals of 0.75 to 1.25 phase units, each with a random value in
// [0, 1]; smooth flicker glides linearly from one event's value to the
// next, sharp flicker is a triangular pulse of the event's value after each
// event. Event k lies within an eighth of a unit of the k-th whole unit
// after the first event, so the event around any phase is found directly
// (the generator jumps ahead to its draws): the cost of an offset does not
// grow with the time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// "Type" (1-based popup): 1 Smooth, 2 Sharp.
constexpr int32_t kFlickerSharp = 2;

// The flicker's generator: state x 214013 + 2531011 (mod 2^32), the drawn
// number bits 16 to 30 of the new state. The state after `steps` steps from
// `seed`, computed in O(log steps).
uint32_t AdvanceFlickerState(uint32_t seed, uint64_t steps);
// The n-th number drawn from `seed` (n >= 1), 0..32767.
int32_t FlickerDraw(uint32_t seed, uint64_t n);

// The offset in brightness percent at `phase`, for "Amount" `amount` and
// the "Speed" `speed` of the last time step (the width of a sharp pulse).
// Lies within +-amount / 2.
float FlickerOffset(uint32_t seed, int32_t type, float amount, float speed, double phase);

// Where "Speed" is read to integrate the phase up to the current time: each
// sample stands for `steps` time steps starting at `time`.
struct SpeedSample {
  int32_t time;
  int64_t steps;
};

// At most this many reads of "Speed" per offset.
constexpr size_t kMaxSpeedReads = 64;

// The time steps 0, step, 2 step, ... before `current_time`, as samples of
// "Speed": one per step while there are at most kMaxSpeedReads steps (or
// one for all when `speed_varies` is false), otherwise kMaxSpeedReads
// samples each read in the middle of an equal share of the steps. A step
// of 0 counts as 1 and a negative step by its size, so the steps always
// advance; the current time 0 or before gives no sample.
std::vector<SpeedSample> PlanSpeedSamples(int32_t current_time, int32_t time_step, bool speed_varies);

// The phase from the samples and the speed read at each: sum of steps x
// |step| x speed x 0.00001.
double FlickerPhase(const std::vector<SpeedSample>& samples, const std::vector<float>& speeds, int32_t time_step);
