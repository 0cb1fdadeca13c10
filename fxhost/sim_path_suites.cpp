// The mask paths of the effect's layer through the path query and path data
// suites: check-out by id, segment count, and points at a length along a
// segment (arc length measured on a table of the cubic's points).
#include <algorithm>
#include <cmath>
#include <vector>

#include "fxhost/sim_host.h"
#include "fxhost/sim_suites.h"

// The host's length data of one segment: cumulative length at evenly spaced
// values of the curve parameter.
struct PF_PathSegPrep {
  // The mask and segment this table was measured for; Prepared reuses a table only when both
  // match.
  const fxhost::SimMask* mask;
  A_long segment;
  std::vector<double> lengths;  // lengths[i]: from the start to t = i / (size - 1)
};

namespace fxhost {

namespace {

// kNoHost answers a missing host or null out-pointer; kBad answers a path or segment the host
// refuses.
constexpr A_Err kNoHost = PF_Err_INTERNAL_STRUCT_DAMAGED;
constexpr A_Err kBad = PF_Err_BAD_CALLBACK_PARAM;

// A path handle is the address of a mask in the composition. It is accepted only if it equals one
// of those addresses, so an unknown pointer is never read.
const SimMask* MaskOf(SimHost* h, PF_PathOutlinePtr path) {
  const SimMask* mask = reinterpret_cast<const SimMask*>(path);
  for (const SimMask& m : h->comp().masks)
    if (&m == mask) return mask;
  h->Complain("a path the host did not give out");
  return nullptr;
}

// Evaluates the cubic Bezier in Bernstein form: at t = 0.5 the four control points weigh 1/8, 3/8,
// 3/8 and 1/8.
void PointAt(const SimPathSegment& s, double t, double* x, double* y) {
  const double u = 1 - t;
  const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
  *x = b[0] * s.x[0] + b[1] * s.x[1] + b[2] * s.x[2] + b[3] * s.x[3];
  *y = b[0] * s.y[0] + b[1] * s.y[1] + b[2] * s.y[2] + b[3] * s.y[3];
}

PF_PathSegPrep Measure(const SimMask* mask, A_long segment, A_long frequency) {
  PF_PathSegPrep prep{mask, segment, {}};
  // Uses eight chords per unit of frequency, with frequency clamped to 1..10000: 100 gives 800
  // chords and 801 table entries.
  const int steps = std::max<A_long>(std::min<A_long>(frequency, 10000), 1) * 8;
  // Callers check the segment index with ValidSegment before measuring.
  const SimPathSegment& s = mask->segments[size_t(segment)];
  prep.lengths.reserve(size_t(steps) + 1);
  double px, py, total = 0;
  PointAt(s, 0, &px, &py);
  prep.lengths.push_back(0);
  for (int i = 1; i <= steps; ++i) {
    double x, y;
    PointAt(s, double(i) / steps, &x, &y);
    // Summed chord lengths slightly underestimate the arc; more steps shrink the gap.
    total += std::hypot(x - px, y - py);
    prep.lengths.push_back(total);
    px = x;
    py = y;
  }
  return prep;
}

bool ValidSegment(const SimMask* mask, A_long segment) {
  return mask && segment >= 0 && size_t(segment) < mask->segments.size();
}

// Time and time scale are ignored, so a mask has one shape at every time. An unknown id yields a
// null path and no error. Only a found mask is recorded in the holdings, along with the id it was
// asked for under.
PF_Err CheckoutPath(PF_ProgPtr, PF_PathID id, A_long, A_long, A_u_long, PF_PathOutlinePtr* path) {
  SimHost* h = SuiteHost();
  if (!h || !path) return kNoHost;
  const SimMask* mask = h->comp().FindMask(id);
  *path = reinterpret_cast<PF_PathOutlinePtr>(const_cast<SimMask*>(mask));
  if (mask) h->holdings().Hand("mask path", reinterpret_cast<uintptr_t>(mask), uintptr_t(id));
  return PF_Err_NONE;
}

PF_Err CheckinPath(PF_ProgPtr, PF_PathID id, PF_Boolean changed, PF_PathOutlinePtr path) {
  SimHost* h = SuiteHost();
  if (!h) return kNoHost;
  // A null path, which a failed check-out gives, is accepted silently.
  if (!path) return PF_Err_NONE;
  if (changed) h->Complain("a mask path checked in as changed");
  uintptr_t checked_out_id = 0;
  if (!h->holdings().Take("mask path", reinterpret_cast<uintptr_t>(path), &checked_out_id)) {
    h->Complain("check-in of a mask path that is not checked out (checked in twice, or never checked out)");
    return kBad;
  }
  // The id stored at check-out must match the one given back; a mismatch is a complaint, but the
  // path is still taken back.
  if (PF_PathID(checked_out_id) != id) h->Complain("a mask path checked in under another path's id");
  return PF_Err_NONE;
}

PF_Err PathIsOpen(PF_ProgPtr, PF_PathOutlinePtr path, PF_Boolean* open) {
  SimHost* h = SuiteHost();
  if (!h || !open) return kNoHost;
  const SimMask* mask = MaskOf(h, path);
  if (!mask) return kBad;
  const auto& s = mask->segments;
  *open = s.empty() || s.back().x[3] != s.front().x[0] || s.back().y[3] != s.front().y[0];
  return PF_Err_NONE;
}

PF_Err PathNumSegments(PF_ProgPtr, PF_PathOutlinePtr path, A_long* count) {
  SimHost* h = SuiteHost();
  if (!h || !count) return kNoHost;
  const SimMask* mask = MaskOf(h, path);
  if (!mask) return kBad;
  *count = A_long(mask->segments.size());
  return PF_Err_NONE;
}

PF_Err PathPrepareSegLength(PF_ProgPtr, PF_PathOutlinePtr path, A_long segment, A_long frequency,
                            PF_PathSegPrepPtr* prep) {
  SimHost* h = SuiteHost();
  if (!h || !prep) return kNoHost;
  const SimMask* mask = MaskOf(h, path);
  if (!ValidSegment(mask, segment)) return kBad;
  *prep = new PF_PathSegPrep(Measure(mask, segment, frequency));
  h->holdings().Hand("path segment length data", reinterpret_cast<uintptr_t>(*prep));
  return PF_Err_NONE;
}

// The prepared data when it fits the segment, else a fresh measure.
PF_PathSegPrep Prepared(const SimMask* mask, A_long segment, PF_PathSegPrepPtr* prep) {
  // A table for another mask or segment, or none at all, is not an error. A fresh table is
  // measured at frequency 100 (801 entries) and used for this call only.
  if (prep && *prep && (*prep)->mask == mask && (*prep)->segment == segment) return **prep;
  return Measure(mask, segment, 100);
}

PF_Err PathGetSegLength(PF_ProgPtr, PF_PathOutlinePtr path, A_long segment, PF_PathSegPrepPtr* prep,
                        PF_FpLong* length) {
  SimHost* h = SuiteHost();
  if (!h || !length) return kNoHost;
  const SimMask* mask = MaskOf(h, path);
  if (!ValidSegment(mask, segment)) return kBad;
  *length = Prepared(mask, segment, prep).lengths.back();
  return PF_Err_NONE;
}

PF_Err PathEvalSegLength(PF_ProgPtr, PF_PathOutlinePtr path, PF_PathSegPrepPtr* prep, A_long segment,
                         PF_FpLong length, PF_FpLong* x, PF_FpLong* y) {
  SimHost* h = SuiteHost();
  if (!h || !x || !y) return kNoHost;
  const SimMask* mask = MaskOf(h, path);
  if (!ValidSegment(mask, segment)) return kBad;
  const PF_PathSegPrep table = Prepared(mask, segment, prep);
  const std::vector<double>& l = table.lengths;
  // Lengths before the start or past the end clamp to the segment's first or last point.
  const double target = std::min(std::max(length, 0.0), l.back());
  // lower_bound gives the first entry at or beyond the target; the min keeps the index inside the
  // table.
  const size_t i = std::min(size_t(std::lower_bound(l.begin(), l.end(), target) - l.begin()), l.size() - 1);
  double t = double(i) / double(l.size() - 1);
  // Interpolates inside the chord. With lengths {0, 2, 5} and a target of 3.5, i is 2 and t starts
  // at 1, then drops by (5 - 3.5) / 3 / 2 = 0.25 to 0.75. Equal neighbouring lengths skip this
  // step.
  if (i > 0 && l[i] > l[i - 1]) t -= (l[i] - target) / (l[i] - l[i - 1]) / double(l.size() - 1);
  PointAt(mask->segments[size_t(segment)], t, x, y);
  return PF_Err_NONE;
}

PF_Err PathCleanupSegLength(PF_ProgPtr, PF_PathOutlinePtr, A_long, PF_PathSegPrepPtr* prep) {
  SimHost* h = SuiteHost();
  if (!h || !prep) return kNoHost;
  if (!h->holdings().Take("path segment length data", reinterpret_cast<uintptr_t>(*prep))) {
    h->Complain("clean-up of segment length data that is not live (cleaned up twice, or never prepared)");
    return kBad;
  }
  // Nulling the caller's pointer keeps a later Prepared call from matching the freed table.
  delete *prep;
  *prep = nullptr;
  return PF_Err_NONE;
}

// Only check-out and check-in are filled in; the other members stay zeroed.
PF_PathQuerySuite1 MakePathQuery() {
  PF_PathQuerySuite1 s{};
  s.PF_CheckoutPath = &CheckoutPath;
  s.PF_CheckinPath = &CheckinPath;
  return s;
}

PF_PathDataSuite1 MakePathData() {
  PF_PathDataSuite1 s{};
  s.PF_PathIsOpen = &PathIsOpen;
  s.PF_PathNumSegments = &PathNumSegments;
  s.PF_PathPrepareSegLength = &PathPrepareSegLength;
  s.PF_PathGetSegLength = &PathGetSegLength;
  s.PF_PathEvalSegLength = &PathEvalSegLength;
  s.PF_PathCleanupSegLength = &PathCleanupSegLength;
  return s;
}

}  // namespace

const PF_PathQuerySuite1 kSimPathQuerySuite = MakePathQuery();
const PF_PathDataSuite1 kSimPathDataSuite = MakePathData();

}  // namespace fxhost
