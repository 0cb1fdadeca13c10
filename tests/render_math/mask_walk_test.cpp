// The point of a mask path at "Mask Position".
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "host/render_math/mask_walk.h"

namespace {

// Three segments of 10, 30 and 60: 100 in all.
const std::vector<double> kPath = {10.0, 30.0, 60.0};

TEST(MaskWalkTest, PositionTable) {
  const struct {
    double degrees;
    int32_t segment;
    double length;
  } cases[] = {
      {0.0, 0, 0.0},       // the first vertex
      {360.0, 0, 0.0},     // a whole turn is the first vertex again
      {720.0, 0, 0.0},
      {180.0, 2, 10.0},    // half of 100: 10 + 30 + 10
      {36.0, 0, 10.0},     // exactly at a segment's end stays in it
      {-90.0, 2, 35.0},    // the same as 270
      {270.0, 2, 35.0},
      {-1e-14, 0, 0.0},    // rounds to a whole turn
  };
  for (const auto& c : cases) {
    PathLocation at{-1, -1.0};
    ASSERT_TRUE(LocateMaskPosition(kPath.data(), kPath.size(), c.degrees, &at)) << c.degrees;
    EXPECT_EQ(at.segment, c.segment) << c.degrees;
    EXPECT_NEAR(at.length, c.length, 1e-9) << c.degrees;
  }
}

TEST(MaskWalkTest, ADistancePastTheEndStopsAtTheLastSegmentsEnd) {
  PathLocation at{};
  ASSERT_TRUE(LocateOnPath(kPath.data(), kPath.size(), 100.0 + 1e-9, &at));
  EXPECT_EQ(at.segment, 2);
  EXPECT_EQ(at.length, 60.0);
  ASSERT_TRUE(LocateOnPath(kPath.data(), kPath.size(), 5000.0, &at));
  EXPECT_EQ(at.segment, 2);
  EXPECT_EQ(at.length, 60.0);
  ASSERT_TRUE(LocateOnPath(kPath.data(), kPath.size(), -3.0, &at));
  EXPECT_EQ(at.segment, 0);
  EXPECT_EQ(at.length, 0.0);
}

TEST(MaskWalkTest, PathsWithoutAUsablePointPlaceNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> damaged_nan = {10.0, nan};
  const std::vector<double> damaged_negative = {10.0, -4.0};
  const std::vector<double> damaged_inf = {inf};
  PathLocation at{7, 7.0};
  EXPECT_FALSE(LocateMaskPosition(nullptr, 0, 90.0, &at));
  EXPECT_FALSE(LocateMaskPosition(kPath.data(), 0, 90.0, &at));
  EXPECT_FALSE(LocateMaskPosition(damaged_nan.data(), damaged_nan.size(), 90.0, &at));
  EXPECT_FALSE(LocateMaskPosition(damaged_negative.data(), damaged_negative.size(), 90.0, &at));
  EXPECT_FALSE(LocateMaskPosition(damaged_inf.data(), damaged_inf.size(), 0.0, &at));
  EXPECT_FALSE(LocateMaskPosition(kPath.data(), kPath.size(), nan, &at));
  EXPECT_FALSE(LocateOnPath(kPath.data(), kPath.size(), inf, &at));
  EXPECT_EQ(at.segment, 7);  // untouched

  // A path of zero length (all its vertices in one place) still has a point.
  const std::vector<double> collapsed = {0.0, 0.0};
  ASSERT_TRUE(LocateMaskPosition(collapsed.data(), collapsed.size(), 200.0, &at));
  EXPECT_EQ(at.segment, 0);
  EXPECT_EQ(at.length, 0.0);
}

}  // namespace
