// Conversions for values that come from user parameters or host data, which
// expressions and damaged projects can make anything: none of them may reach
// an undefined float-to-integer conversion or a signed overflow.
#pragma once
#include <cstdint>
#include <limits>

namespace render_math_detail {

// Truncation toward zero, stopping at the int32 limits; NaN gives 0.
inline int32_t TruncSaturated(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

inline int32_t Saturate32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// v limited to [0, 255] and truncated; NaN gives 0.
inline uint8_t TruncByte(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<uint8_t>(v);
}

}  // namespace render_math_detail
