// The CPU path's power function: two process-wide lookup tables instead of a
// call to pow per pixel.
#pragma once
#include <cstdint>

#include "engine/render/fast_math.h"

constexpr int32_t kLog2TableSize = 16384;           // top 14 mantissa bits
constexpr int32_t kExp2MantissaTableSize = 262144;  // top 18 fraction bits

// log2 of the midpoint of each of 16,384 equal steps of a mantissa in [1, 2).
extern float Log2Table[kLog2TableSize];
// 23-bit mantissa of 2 raised to the midpoint of each of 262,144 equal steps
// of [0, 1).
extern int32_t Exp2MantissaTable[kExp2MantissaTableSize];

// Fills both tables; the work is done once per process, later calls return
// at once.
void BuildPowerTables();

// x raised to p through the tables (BuildPowerTables must have run). For
// x > 0 and p > 0 with a result between 1e-30 and 1e30, the relative error
// against pow is below 3.1e-5 * p + 1.5e-5: half a step of the log table
// amplified by p, the rounding of the exponent sum, half a step of the exp
// table. Where the exact result would reach 2^128 or more the answer is a
// negative number or NaN, never a large positive value; callers add a pixel
// only for results above a threshold.
inline float TablePow(float x, float p) {
  const uint32_t bits = lvmath::FloatBits(x);
  const int32_t exponent = static_cast<int32_t>((bits >> 23) & 0xFF) - 127;
  const float log2x = static_cast<float>(exponent) + Log2Table[(bits >> 9) & 0x3FFF];
  const float y = log2x * 8388608.0f * p + 1065353216.0f;
  const uint32_t i = static_cast<uint32_t>(lvmath::TruncToInt32(y));
  return lvmath::BitsFloat((i & 0xFF800000u) | static_cast<uint32_t>(Exp2MantissaTable[(i >> 5) & 0x3FFFF]));
}
