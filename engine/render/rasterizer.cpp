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

// Rows y0..y1-1 between edges a (left in the drawn orientation) and b.
void SpanFill(Target& t, Edge& a, Edge& b, int32_t y0, int32_t y1) {
  const int32_t first = std::max(y0, t.clip.ymin);
  const int32_t end = std::min(y1, t.clip.ymax);
  if (first >= end) return;
  a.AdvanceTo(first);
  b.AdvanceTo(first);
  for (int32_t row = first; row < end; ++row, a.Step(), b.Step()) {
    const int32_t xa = RasterCeil(a.x), xb = RasterCeil(b.x);
    if (xa == xb) continue;
    float step[4];
    if (xa < xb) {
      if (xb < t.clip.xmin || xa >= t.clip.xmax) continue;
      const float width = b.x - a.x;
      for (int k = 0; k < 4; ++k) step[k] = (b.a[k] - a.a[k]) / width;
      EmitSpan(t, row, std::max(xa, t.clip.xmin), std::min(xb, t.clip.xmax), a, step);
    } else if (t.bothOrientations) {
      // A reversed run is cut at the clip box like any other, so that what
      // a shape covers does not depend on the part of the layer drawn.
      const int32_t i0 = std::max(xb, t.clip.xmin), i1 = std::min(xa, t.clip.xmax);
      if (i0 >= i1) continue;
      const float width = a.x - b.x;
      for (int k = 0; k < 4; ++k) step[k] = (a.a[k] - b.a[k]) / width;
      EmitSpan(t, row, i0, i1, b, step);
    }
  }
}

bool Finite(const RasterVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void DrawTriangle(Target& t, const RasterVertex& v0, const RasterVertex& v1, const RasterVertex& v2) {
  if (!Finite(v0) || !Finite(v1) || !Finite(v2)) return;
  const float w = static_cast<float>(t.width);
  if ((v0.x >= w && v1.x >= w && v2.x >= w) || (v0.x <= 0.0f && v1.x <= 0.0f && v2.x <= 0.0f)) return;
  const RasterVertex* v[3] = {&v0, &v1, &v2};
  int top = 0;
  for (int i = 1; i < 3; ++i)
    if (v[i]->y < v[top]->y) top = i;
  const RasterVertex& T = *v[top];
  const RasterVertex& N = *v[(top + 1) % 3];
  const RasterVertex& P = *v[(top + 2) % 3];
  const RasterVertex& B = N.y > P.y ? N : P;
  const int32_t rowT = RasterCeil(T.y), rowB = RasterCeil(B.y);
  if (rowB <= 0 || rowT >= t.height || rowT == rowB) return;

  Edge a, b;
  a.Setup(T, N);
  b.Setup(T, P);
  const int32_t rowN = RasterCeil(N.y), rowP = RasterCeil(P.y);
  const int32_t middle = std::min(rowN, rowP);
  SpanFill(t, a, b, rowT, middle);
  if (N.y < P.y)
    a.Setup(N, B);
  else
    b.Setup(P, B);
  SpanFill(t, a, b, middle, rowB);
}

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
  switch (mode) {
    case kRasterFan:
      for (int32_t i = 1; i + 1 < count; ++i) DrawTriangle(t, v[0], v[i], v[i + 1]);
      break;
    case kRasterStrip:
      for (int32_t i = 1; i + 1 < count; ++i) {
        if (i % 2 == 0)
          DrawTriangle(t, v[i - 1], v[i + 1], v[i]);
        else
          DrawTriangle(t, v[i - 1], v[i], v[i + 1]);
      }
      break;
    case kRasterList:
      for (int32_t i = 0; i + 2 < count; i += 3) DrawTriangle(t, v[i], v[i + 1], v[i + 2]);
      break;
    default:
      break;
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
