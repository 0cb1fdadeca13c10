/*
 * Fills both power lookup tables once per process; call_once makes concurrent first callers wait
 * for the single fill.
 */
#include "engine/render/power_table.h"

#include <cmath>
#include <mutex>

float Log2Table[kLog2TableSize];
int32_t Exp2MantissaTable[kExp2MantissaTableSize];

void BuildPowerTables() {
  static std::once_flag built;
  std::call_once(built, [] {
    // Both sides are computed in single precision; every argument is exact.
    for (int32_t k = 0; k < kExp2MantissaTableSize; ++k) {
      // Entry k takes the midpoint (2k + 1) / 2^19 of its step of width 2^-18 and scales 2^x - 1
      // by 2^23 into mantissa bits. The clamp keeps a value of 2^23 from spilling into the
      // exponent.
      const float x = static_cast<float>(2 * k + 1) / 524288.0f;
      const float scaled = (std::exp2(x) - 1.0f) * 8388608.0f;
      Exp2MantissaTable[k] = scaled >= 8388608.0f ? 8388607 : static_cast<int32_t>(scaled);
    }
    for (int32_t k = 0; k < kLog2TableSize; ++k) {
      const float m = 1.0f + static_cast<float>(2 * k + 1) / 32768.0f;
      // log times 1/ln 2 gives log2 of the step midpoint 1 + (2k + 1) / 2^15.
      Log2Table[k] = std::log(m) * 1.442695f;
    }
  });
}
