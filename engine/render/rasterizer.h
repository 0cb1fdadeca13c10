// The CPU path's triangle rasteriser and the base of its pixel shaders.
//
// An element builder writes vertices (x, y normalised to the layer, four
// attributes) into the renderer's scratch vertices and calls
// RasterizeTriangles with a shader object; the rasteriser hands the shader
// each run of covered pixels of a row with the attributes at its first
// pixel and their step per pixel. A shader with a ShadeSpan of its own
// shades the run four pixels at a time (four_lanes.h); any other gets one
// Shade call per pixel with the attributes stepped from pixel to pixel. A
// shader only ever adds to the pixel it is given.
#pragma once
#include <xmmintrin.h>

#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/render/fast_math.h"
#include "engine/render/renderer.h"

namespace Render {

class PixelShader {
 public:
  // `attributes`: a0..a3 at the pixel; `pixel`: its red, green, blue and
  // fourth channel in the flare buffer. A shader keeps no state between
  // pixels (the rasteriser works on a copy of it for each run of pixels).
  virtual void Shade(const float* attributes, float* pixel) const = 0;

 protected:
  ~PixelShader() = default;
};

}  // namespace Render

enum RasterMode : int32_t { kRasterFan = 0, kRasterStrip = 1, kRasterList = 2 };

// Bit 1 of rasterFlags: also fill triangles of the other orientation.
constexpr int16_t kRasterBothOrientations = 2;

// One run of covered pixels of a row.
struct RasterSpan {
  float* pixel;  // first pixel of the run in the flare buffer
  int32_t count;
  float attributes[4];  // at the first pixel
  float step[4];        // change per pixel to the right
};

using SpanShader = void (*)(void* shader, const RasterSpan& span);

// The shader-independent part: converts the first `count` scratch vertices
// to layer pixels in place, assembles triangles (fan, strip or list),
// clips them to clipRect and hands every covered run to `shadeSpan`.
void RasterizeSpans(FlareRenderer* renderer, int32_t count, int32_t mode, SpanShader shadeSpan, void* shader);

// Shades `count` pixels from `pixel` on, attributes from `a` (advanced as it
// goes) by one step per pixel.
template <class Shader>
LV_ALWAYS_INLINE void ShadePixels(const Shader& s, float* a, const float* step, float* pixel, int32_t count) {
  for (int32_t i = 0; i < count; ++i, pixel += 4) {
    s.Shade(a, pixel);
    for (int k = 0; k < 4; ++k) a[k] += step[k];
  }
}

// The whole run through Shade, one pixel at a time.
template <class Shader>
LV_ALWAYS_INLINE void ShadeSpanPerPixel(const Shader& s, const RasterSpan& span) {
  float a[4] = {span.attributes[0], span.attributes[1], span.attributes[2], span.attributes[3]};
  ShadePixels(s, a, span.step, span.pixel, span.count);
}

// A run whose shading reads only the first two attributes: four pixels at a
// time through `shadeFour(x, y, pixel)`, the rest through Shade, with the
// attributes stepped as ShadePixels steps them. Callers keep shadeFour's
// operations in Shade's order; where shadeFour uses a lane form of a C
// library function (four_lanes.h: the glow's spectrum takes the lane sine)
// the image differs from Shade's by that function's error, not more.
template <class Shader, class ShadeFour>
LV_ALWAYS_INLINE void ShadeSpanByFour(const Shader& s, const RasterSpan& span, ShadeFour shadeFour) {
  float a[4] = {span.attributes[0], span.attributes[1], span.attributes[2], span.attributes[3]};
  float* pixel = span.pixel;
  int32_t count = span.count;
  for (; count >= 4; count -= 4, pixel += 16) {
    alignas(16) float x[4], y[4];
    for (int k = 0; k < 4; ++k) {
      x[k] = a[0];
      y[k] = a[1];
      a[0] += span.step[0];
      a[1] += span.step[1];
    }
    shadeFour(_mm_load_ps(x), _mm_load_ps(y), pixel);
  }
  // The other two attributes are not read; they need not advance.
  ShadePixels(s, a, span.step, pixel, count);
}

// Whether a shader brings its own loop over a run of pixels (a faster form
// of calling Shade for each, with the same results).
template <class S, class = void>
struct HasShadeSpan : std::false_type {};
template <class S>
struct HasShadeSpan<S, std::void_t<decltype(std::declval<const S&>().ShadeSpan(std::declval<const RasterSpan&>()))>>
    : std::true_type {};

template <class Shader>
LV_ALWAYS_INLINE void ShadeRun(const Shader& s, const RasterSpan& span) {
  if constexpr (HasShadeSpan<Shader>::value) {
    s.ShadeSpan(span);
  } else {
    ShadeSpanPerPixel(s, span);
  }
}

// Per run of pixels. A concrete shader is copied to a local whose address
// the loop does not give away, so the compiler may keep its values in
// registers across the stores into the pixels; through the abstract base
// every pixel is a virtual call.
template <class Shader>
void ShadeSpanWith(void* shader, const RasterSpan& span) {
  if constexpr (std::is_abstract_v<Shader>) {
    ShadeRun(*static_cast<const Shader*>(shader), span);
  } else {
    const Shader local = *static_cast<const Shader*>(shader);
    ShadeRun(local, span);
  }
}

// Draws the triangles with `shader`. For a shader class declared final the
// per-pixel call is resolved at compile time; through a PixelShader
// reference it is a virtual call. `reserved` is 0.
template <class Shader>
void RasterizeTriangles(FlareRenderer* renderer, Shader& shader, int32_t reserved, int32_t count, int32_t mode) {
  (void)reserved;
  RasterizeSpans(renderer, count, mode, &ShadeSpanWith<Shader>, &shader);
}
