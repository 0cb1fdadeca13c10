// The table-based power function of the CPU shaders.
#include "engine/render/power_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PowerTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildPowerTables(); }
};

TEST_F(PowerTableTest, TablesHoldMidpointValues) {
  EXPECT_NEAR(Log2Table[0], std::log2(1.0 + 1.0 / 32768), 1e-9);
  EXPECT_NEAR(Log2Table[kLog2TableSize - 1], std::log2(1.0 + 32767.0 / 32768), 1e-6);
  EXPECT_EQ(Exp2MantissaTable[0], 11);
  for (int32_t k = 1; k < kExp2MantissaTableSize; ++k) ASSERT_GE(Exp2MantissaTable[k], Exp2MantissaTable[k - 1]) << k;
  EXPECT_LT(Exp2MantissaTable[kExp2MantissaTableSize - 1], 8388607);
  EXPECT_GT(Exp2MantissaTable[kExp2MantissaTableSize - 1], 8388500);
}

// The stated bound: relative error below 3.1e-5 * p + 1.5e-5 for normal
// results (the log table's half step, amplified by p, plus the rounding of
// the exponent sum and the exp table's step).
TEST_F(PowerTableTest, MatchesPowWithinTheStatedBound) {
  double worst = 0;
  for (float p : {0.1f, 0.5f, 1.0f, 1.7f, 2.5f, 5.0f, 12.0f, 20.0f}) {
    for (float x = 1.0f / 1024; x < 1024.0f; x *= 1.0137f) {
      const double exact = std::pow(static_cast<double>(x), static_cast<double>(p));
      if (exact < 1e-30 || exact > 1e30) continue;
      const double relative = std::fabs(TablePow(x, p) - exact) / exact;
      worst = std::max(worst, relative / (3.1e-5 * p + 1.5e-5));
      ASSERT_LE(relative, 3.1e-5 * p + 1.5e-5) << x << "^" << p;
    }
  }
  EXPECT_GT(worst, 0.05) << "the sweep should come near the bound somewhere";
}

TEST_F(PowerTableTest, OverflowNeverGivesALargePositiveValue) {
  for (float x : {1e10f, 3e38f}) {
    const float v = TablePow(x, 20.0f);
    EXPECT_FALSE(v > 1.0f) << x;
  }
  EXPECT_FALSE(TablePow(std::nanf(""), 2.0f) > 0.0f);
  EXPECT_FALSE(TablePow(0.0f, 2.0f) > 1e-30f);
}

}  // namespace
