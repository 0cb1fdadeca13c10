// The "Mask" source: the point at a fraction of a mask path's length. The
// host measures the path per segment and evaluates a point at a length
// inside one segment; this finds which segment and which length.
#pragma once
#include <cstddef>
#include <cstdint>

struct PathLocation {
  int32_t segment;  // index into the path's segments
  double length;    // along that segment, 0..its length
};

// Walks `distance` along segments of the given lengths. A distance beyond
// the path (rounding in the caller's sum) stops at the end of the last
// segment; a negative one at the start. False, with `out` untouched, for a
// path without segments, a segment length that is negative or not finite,
// or a distance that is not finite: no point of such a path can be trusted.
bool LocateOnPath(const double* lengths, size_t count, double distance, PathLocation* out);

// "Mask Position": degrees wrapped into [0, 360) as the fraction of the
// path's whole length, so 0 and 360 give the first vertex. A path of zero
// length yields its first vertex; false as for LocateOnPath, and for a
// position that is not finite.
bool LocateMaskPosition(const double* lengths, size_t count, double degrees, PathLocation* out);
