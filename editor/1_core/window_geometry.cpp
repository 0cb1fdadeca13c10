/*
 * Scales window values between 96-dpi units and stored screen pixels, rounding to the nearest
 * pixel and clamping into int32.
 */
#include "editor/1_core/window_geometry.h"

#include <cmath>
#include <cstdint>

namespace {

// A screen of no or absurd resolution counts as 96 dpi.
double DpiScale(int dpi) { return dpi > 0 && dpi <= 9600 ? dpi / 96.0 : 1.0; }

int32_t RoundToInt32(double value) {
  const double rounded = std::round(value);
  // Clamped before the cast, since converting an out-of-range double to int32 is undefined.
  if (rounded >= double(INT32_MAX)) return INT32_MAX;
  if (rounded <= double(INT32_MIN)) return INT32_MIN;
  return int32_t(rounded);
}

}  // namespace

int32_t GeometryToStored(int32_t value, int dpi) { return RoundToInt32(value * DpiScale(dpi)); }

int32_t GeometryFromStored(int32_t stored, int dpi) { return RoundToInt32(stored / DpiScale(dpi)); }
