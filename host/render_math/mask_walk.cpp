/*
 * Maps a distance or an angle along a path given as segment lengths to a segment index and the
 * offset within that segment. LocateMaskPosition turns the angle into a fraction of the total
 * length and passes the result to LocateOnPath.
 */
#include "host/render_math/mask_walk.h"

#include <cmath>

namespace {

bool ValidLength(double v) { return std::isfinite(v) && v >= 0.0; }

}  // namespace

bool LocateOnPath(const double* lengths, size_t count, double distance, PathLocation* out) {
  // The index is stored as int32_t, so larger counts are refused.
  if (count == 0 || lengths == nullptr || count > static_cast<size_t>(INT32_MAX) || !std::isfinite(distance))
    return false;
  for (size_t i = 0; i < count; ++i)
    if (!ValidLength(lengths[i])) return false;
  double d = distance > 0.0 ? distance : 0.0;
  size_t i = 0;
  while (d > lengths[i] && i + 1 < count) d -= lengths[i++];
  *out = {static_cast<int32_t>(i), d < lengths[i] ? d : lengths[i]};
  return true;
}

bool LocateMaskPosition(const double* lengths, size_t count, double degrees, PathLocation* out) {
  if (!std::isfinite(degrees) || lengths == nullptr) return false;
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  if (wrapped >= 360.0) wrapped = 0.0;  // a tiny negative angle rounds up to a whole turn
  double total = 0.0;
  for (size_t i = 0; i < count; ++i) total += lengths[i];
  // For example, 90 degrees over a total length of 8 gives distance 2.
  return LocateOnPath(lengths, count, wrapped / 360.0 * total, out);
}
