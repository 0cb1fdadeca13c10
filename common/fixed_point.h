// The host's 16.16 fixed-point numbers (angles in degrees, point positions
// in pixels): a 32-bit integer counting 1/65536ths.
#pragma once

#include <cmath>
#include <cstdint>

constexpr int32_t kFixedOne = 1 << 16;

constexpr double FixedToDouble(int32_t fixed) { return fixed / double(kFixedOne); }

// The nearest fixed-point value, held at the int32 limits; NaN gives 0.
// Values come from parameters and expressions, so none may reach an
// undefined float-to-integer conversion.
inline int32_t DoubleToFixed(double value) {
  const double scaled = value * kFixedOne;
  if (scaled != scaled) return 0;
  if (scaled <= double(INT32_MIN)) return INT32_MIN;
  if (scaled >= double(INT32_MAX)) return INT32_MAX;
  return int32_t(std::llround(scaled));
}
