#include "engine/render/rasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/fast_math.h"

namespace {

// Row or column that a coordinate starts: ceil(v), taken as
// -(round_half_even(-2v - 0.5) >> 1) like the reference path. The operand is
// limited to +-2^29 so the conversion cannot overflow; a coordinate that far
// out is outside every buffer and clipped anyway.
inline int32_t RasterCeil(float v) {
  const float t = lvmath::ClampNan(-2.0f * v - 0.5f, -536870912.0f, 536870912.0f);
  return -(lvmath::RoundEven(t) >> 1);
}

// A triangle edge stepped row by row: x and the four attributes at row `row`
// and their change per row.
struct Edge {
  float x = 0, a[4] = {};
  float dx = 0, da[4] = {};
  int32_t row = 0;

  // Starts at row ceil(s.y). An edge of zero height covers no row and is
  // left as it is.
  void Setup(const RasterVertex& s, const RasterVertex& e) {
    const float height = e.y - s.y;
    if (height == 0.0f) return;
    row = RasterCeil(s.y);
    const float lead = static_cast<float>(row) - s.y;
    dx = (e.x - s.x) / height;
    x = s.x + dx * lead;
    for (int k = 0; k < 4; ++k) {
      da[k] = (e.a[k] - s.a[k]) / height;
      a[k] = s.a[k] + da[k] * lead;
    }
  }
  void AdvanceTo(int32_t target) {
    const float n = static_cast<float>(target - row);
    x += dx * n;
    for (int k = 0; k < 4; ++k) a[k] += da[k] * n;
    row = target;
  }
  void Step() {
    x += dx;
    for (int k = 0; k < 4; ++k) a[k] += da[k];
    ++row;
  }
};

struct Target {
  float* pixels;
  int32_t width, height;
  IntRect clip;
  bool bothOrientations;
  SpanShader shade;
  void* shader;
  IntRect touched;  // union of the emitted spans
};

void EmitSpan(Target& t, int32_t row, int32_t i0, int32_t i1, const Edge& base, const float* step) {
  RasterSpan span;
  span.pixel = t.pixels + (static_cast<size_t>(row) * static_cast<size_t>(t.width) + static_cast<size_t>(i0)) * 4;
  span.count = i1 - i0;
  const float lead = static_cast<float>(i0) - base.x;
  for (int k = 0; k < 4; ++k) {
    span.attributes[k] = base.a[k] + lead * step[k];
    span.step[k] = step[k];
  }
  t.shade(t.shader, span);
  t.touched.xmin = std::min(t.touched.xmin, i0);
  t.touched.xmax = std::max(t.touched.xmax, i1);
  t.touched.ymin = std::min(t.touched.ymin, row);
  t.touched.ymax = std::max(t.touched.ymax, row + 1);
}

// Row `row` between edges a (left in the drawn orientation) and b.
LV_ALWAYS_INLINE void FillRow(Target& t, const Edge& a, const Edge& b, int32_t row) {
  const int32_t xa = RasterCeil(a.x), xb = RasterCeil(b.x);
  if (xa == xb) return;
  float step[4];
  if (xa < xb) {
    if (xb < t.clip.xmin || xa >= t.clip.xmax) return;
    const float width = b.x - a.x;
    for (int k = 0; k < 4; ++k) step[k] = (b.a[k] - a.a[k]) / width;
    EmitSpan(t, row, std::max(xa, t.clip.xmin), std::min(xb, t.clip.xmax), a, step);
  } else if (t.bothOrientations) {
    // A reversed run is cut at the clip box like any other, so that what
    // a shape covers does not depend on the part of the layer drawn.
    const int32_t i0 = std::max(xb, t.clip.xmin), i1 = std::min(xa, t.clip.xmax);
    if (i0 >= i1) return;
    const float width = a.x - b.x;
    for (int k = 0; k < 4; ++k) step[k] = (a.a[k] - b.a[k]) / width;
    EmitSpan(t, row, i0, i1, b, step);
  }
}

bool Finite(const RasterVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// One triangle being filled: its two halves (top vertex to the middle row,
// middle row to the bottom vertex), each limited to the clip box's rows,
// are walked row by row from top to bottom, and the walk can stop at any
// row and go on later from there. The edges are set up and stepped exactly
// as if the whole triangle were filled at once.
struct TriangleWalk {
  Edge a, b;
  const RasterVertex* N;
  const RasterVertex* P;
  const RasterVertex* B;
  int32_t row;   // the next row to fill
  int32_t end;   // the end of the current half's rows
  int32_t half;  // 1 or 2; 0 when done
  int32_t rowB;  // the bottom vertex's row
  int32_t middle;

  // Starts the second half: the edge that ended is replaced by the one from
  // its end vertex to the bottom.
  void StartSecondHalf(const IntRect& clip) {
    if (N->y < P->y)
      a.Setup(*N, *B);
    else
      b.Setup(*P, *B);
    half = 2;
    row = std::max(middle, clip.ymin);
    end = std::min(rowB, clip.ymax);
    if (row >= end) {
      half = 0;
      return;
    }
    a.AdvanceTo(row);
    b.AdvanceTo(row);
  }

  // Fills the rows before `limit`.
  void FillTo(Target& t, int32_t limit) {
    while (half != 0 && row < limit) {
      const int32_t stop = std::min(end, limit);
      for (; row < stop; ++row, a.Step(), b.Step()) FillRow(t, a, b, row);
      if (row < end) return;
      if (half == 1)
        StartSecondHalf(t.clip);
      else
        half = 0;
    }
  }
};

// Sets up the walk of a triangle; false when it covers no row of the
// buffer or of the clip box.
bool StartTriangle(const Target& t, const RasterVertex& v0, const RasterVertex& v1, const RasterVertex& v2,
                   TriangleWalk* w) {
  if (!Finite(v0) || !Finite(v1) || !Finite(v2)) return false;
  const float width = static_cast<float>(t.width);
  if ((v0.x >= width && v1.x >= width && v2.x >= width) || (v0.x <= 0.0f && v1.x <= 0.0f && v2.x <= 0.0f))
    return false;
  const RasterVertex* v[3] = {&v0, &v1, &v2};
  int top = 0;
  for (int i = 1; i < 3; ++i)
    if (v[i]->y < v[top]->y) top = i;
  const RasterVertex& T = *v[top];
  w->N = v[(top + 1) % 3];
  w->P = v[(top + 2) % 3];
  w->B = w->N->y > w->P->y ? w->N : w->P;
  const int32_t rowT = RasterCeil(T.y);
  w->rowB = RasterCeil(w->B->y);
  if (w->rowB <= 0 || rowT >= t.height || rowT == w->rowB) return false;

  w->a = Edge();
  w->b = Edge();
  w->a.Setup(T, *w->N);
  w->b.Setup(T, *w->P);
  w->middle = std::min(RasterCeil(w->N->y), RasterCeil(w->P->y));
  w->half = 1;
  w->row = std::max(rowT, t.clip.ymin);
  w->end = std::min(w->middle, t.clip.ymax);
  if (w->row < w->end) {
    w->a.AdvanceTo(w->row);
    w->b.AdvanceTo(w->row);
  } else {
    w->StartSecondHalf(t.clip);
  }
  return w->half != 0;
}

// Triangles are filled in batches, and a batch band by band of rows: every
// triangle of the batch fills its rows of one band before the next band
// starts. A band of the flare buffer stays in the processor's cache while
// the batch's triangles add into it, where filling one whole triangle after
// the other would stream the buffer through the cache once per triangle (a
// fan of long rays overlaps itself many times). Each pixel still receives
// its triangles' contributions in the triangles' order, so the picture is
// the same to the bit.
class TriangleBatch {
 public:
  explicit TriangleBatch(Target& t)
      // About 256 KB of flare buffer per band.
      : t_(t), bandRows_(std::max<int32_t>(4, 16384 / std::max<int32_t>(1, t.width))) {}
  ~TriangleBatch() { Flush(); }

  void Add(const RasterVertex& v0, const RasterVertex& v1, const RasterVertex& v2) {
    if (!StartTriangle(t_, v0, v1, v2, &walks_[count_])) return;
    if (++count_ == kBatch) Flush();
  }

 private:
  static constexpr int32_t kBatch = 64;

  void Flush() {
    if (count_ == 0) return;
    if (count_ == 1) {
      walks_[0].FillTo(t_, INT32_MAX);
    } else {
      int32_t first = INT32_MAX, last = INT32_MIN;
      for (int32_t i = 0; i < count_; ++i) {
        first = std::min(first, walks_[i].row);
        last = std::max(last, std::min(walks_[i].rowB, t_.clip.ymax));
      }
      for (int32_t band = first; band < last; band += bandRows_) {
        const int32_t limit = band + bandRows_;
        for (int32_t i = 0; i < count_; ++i) walks_[i].FillTo(t_, limit);
      }
    }
    count_ = 0;
  }

  Target& t_;
  const int32_t bandRows_;
  int32_t count_ = 0;
  TriangleWalk walks_[kBatch];
};

}  // namespace

void RasterizeSpans(FlareRenderer* r, int32_t count, int32_t mode, SpanShader shadeSpan, void* shader) {
  if (r->cpu.flareBuffer == nullptr || r->cpu.scratchVertices == nullptr) return;
  count = std::min(count, kScratchVertexCapacity);
  if (count < 3) return;
  RasterVertex* v = r->cpu.scratchVertices;
  const float lw = static_cast<float>(r->frame.layerWidth), lh = static_cast<float>(r->frame.layerHeight);
  for (int32_t i = 0; i < count; ++i) {
    v[i].x *= lw;
    v[i].y *= lh;
  }
  const IntRect clip = {std::max(r->cpu.clipRect.xmin, 0), std::max(r->cpu.clipRect.ymin, 0),
                        std::min(r->cpu.clipRect.xmax, r->frame.bufferWidth), std::min(r->cpu.clipRect.ymax, r->frame.bufferHeight)};
  Target t = {r->cpu.flareBuffer,
              r->frame.bufferWidth,
              r->frame.bufferHeight,
              clip,
              (r->cpu.rasterFlags & kRasterBothOrientations) != 0,
              shadeSpan,
              shader,
              {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}};
  {
    TriangleBatch batch(t);
    switch (mode) {
      case kRasterFan:
        for (int32_t i = 1; i + 1 < count; ++i) batch.Add(v[0], v[i], v[i + 1]);
        break;
      case kRasterStrip:
        for (int32_t i = 1; i + 1 < count; ++i) {
          if (i % 2 == 0)
            batch.Add(v[i - 1], v[i + 1], v[i]);
          else
            batch.Add(v[i - 1], v[i], v[i + 1]);
        }
        break;
      case kRasterList:
        for (int32_t i = 0; i + 2 < count; i += 3) batch.Add(v[i], v[i + 1], v[i + 2]);
        break;
      default:
        break;
    }
  }
  if (t.touched.xmin >= t.touched.xmax) return;
  IntRect& d = r->cpu.flareDirty;
  if (d.xmin >= d.xmax || d.ymin >= d.ymax) {
    d = t.touched;
  } else {
    d = {std::min(d.xmin, t.touched.xmin), std::min(d.ymin, t.touched.ymin), std::max(d.xmax, t.touched.xmax),
         std::max(d.ymax, t.touched.ymax)};
  }
}
