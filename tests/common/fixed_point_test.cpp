// 16.16 conversions at the values parameters and expressions can produce.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/fixed_point.h"

// Values are scaled by 65536 and rounded half away from zero, so 1/131072 gives 1. Out-of-range
// values and infinities clamp to INT32 limits, and NaN gives 0.
TEST(FixedPoint, ConvertsRoundsAndHoldsAtTheLimits) {
  const struct {
    double value;
    int32_t fixed;
  } cases[] = {
      {0.0, 0},
      {1.0, 65536},
      {240.5, 15761408},
      {-1.25, -81920},
      {1.0 / 131072, 1},      // half a step rounds away from zero
      {-1.0 / 131072, -1},
      {0.4 / 65536, 0},
      {32767.99999, 2147483647},
      {1e12, INT32_MAX},
      {-1e12, INT32_MIN},
      {std::numeric_limits<double>::infinity(), INT32_MAX},
      {-std::numeric_limits<double>::infinity(), INT32_MIN},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DoubleToFixed(c.value), c.fixed) << c.value;
}

// Each fixed value, the extremes included, comes back unchanged through FixedToDouble, because a
// double holds any 32-bit integer exactly.
TEST(FixedPoint, WholeRangeGoesBackToTheSameNumber) {
  for (int32_t f : {INT32_MIN, -65537, -1, 0, 1, 32768, 65536, 360 * kFixedOne, INT32_MAX})
    EXPECT_EQ(DoubleToFixed(FixedToDouble(f)), f) << f;
}
