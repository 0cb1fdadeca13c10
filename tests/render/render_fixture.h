// A renderer on heap memory, an output buffer of any bit depth,
// and small helpers to build flares for the render tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "common/pixel_format.h"
#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/heap_memory.h"
#include "engine/render/flare_render.h"
#include "engine/render/frame.h"
#include "engine/render/rasterizer.h"
#include "engine/render/renderer.h"

// The caller's output buffer: alpha, red, green, blue per pixel at 8, 16 or
// 32 bits; values are read and written as floats in the buffer's own units.
struct OutputBuffer {
  OutputBuffer(int32_t width, int32_t height, int16_t depth, int32_t extraRowBytes = 0)
      : width(width),
        height(height),
        depth(depth),
        rowBytes(width * BytesPerPixel(depth) + extraRowBytes),
        bytes(static_cast<size_t>(rowBytes) * height, 0xA5) {}

  void* data() { return bytes.data(); }

  // Channel 0 alpha, 1 red, 2 green, 3 blue.
  float Get(int32_t x, int32_t y, int c) const {
    const uint8_t* p = bytes.data() + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * BytesPerPixel(depth);
    if (depth == 32) {
      float v;
      std::memcpy(&v, p + 4 * c, 4);
      return v;
    }
    if (depth == 16) {
      uint16_t v;
      std::memcpy(&v, p + 2 * c, 2);
      return v;
    }
    return p[c];
  }
  void Set(int32_t x, int32_t y, int c, float v) {
    uint8_t* p = bytes.data() + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * BytesPerPixel(depth);
    if (depth == 32) {
      std::memcpy(p + 4 * c, &v, 4);
    } else if (depth == 16) {
      const uint16_t s = static_cast<uint16_t>(v);
      std::memcpy(p + 2 * c, &s, 2);
    } else {
      p[c] = static_cast<uint8_t>(v);
    }
  }
  void Fill(float alpha, float value) {
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        Set(x, y, 0, alpha);
        for (int c = 1; c < 4; ++c) Set(x, y, c, value);
      }
  }

  int32_t width, height;
  int16_t depth;
  int32_t rowBytes;
  std::vector<uint8_t> bytes;
};

// A frame over `out` whose layer is the buffer.
inline FrameRequest RequestFor(OutputBuffer& out, int32_t renderMode = kOnBlack, uint32_t flags = 3,
                               float weight = 1.0f, int32_t colorMode = kColorTint) {
  FrameRequest q;
  q.outputPixels = out.data();
  q.bufferWidth = q.layerWidth = out.width;
  q.bufferHeight = q.layerHeight = out.height;
  q.outputRowBytes = out.rowBytes;
  q.bitDepth = out.depth;
  q.renderMode = renderMode;
  q.colorMode = colorMode;
  q.flags = flags;
  q.weight = weight;
  return q;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitRenderer(&r, &host, ""), 0); }
  // A frame a test leaves open is finished here (with nothing open this
  // does nothing), so that every handle must be unlocked afterwards.
  void TearDown() override {
    FinishFrame(&r);
    EXPECT_EQ(host.locked_handles(), 0) << "a handle is still locked after the test";
    ReleaseRenderer(&r);
    EXPECT_EQ(host.live_handles(), 0) << "ReleaseRenderer left handles behind";
  }

  // Opens a frame over `out` whose layer is the buffer.
  int32_t Begin(OutputBuffer& out, int32_t renderMode = kOnBlack, uint32_t flags = 3, float weight = 1.0f,
                int32_t colorMode = kColorTint) {
    return BeginFrame(&r, RequestFor(out, renderMode, flags, weight, colorMode));
  }

  // A flare at `light` with the axis through the middle.
  static PlacedFlare At(Float2 light, float brightness = 100.0f, LightColor color = {255, 255, 255, 255}) {
    PlacedFlare f;
    f.lightPosition = light;
    f.brightness = brightness;
    f.lightColor = color;
    return f;
  }

  void Render(const Flare& flare, Float2 light = {0.5f, 0.5f}, float brightness = 100.0f,
              LightColor color = {255, 255, 255, 255}) {
    RenderFlare(&r, &flare, At(light, brightness, color));
  }

  // Pixel (x, y) of the open frame's sum.
  const float* FramePixel(int32_t x, int32_t y) const {
    return r.cpu.frameBuffer + (static_cast<size_t>(y) * r.frame.bufferWidth + x) * 4;
  }

  // One triangle over the open frame shaded by `shader` as its own class
  // and then through the PixelShader base, one virtual call per pixel; the
  // first two attributes run across the layer from `offset` by `scale`.
  // Returns both images, which a shader's own run loop must keep equal.
  template <class Shader>
  std::array<std::vector<float>, 2> ShadeDirectAndVirtual(Shader& shader, Float2 scale, Float2 offset) {
    std::array<std::vector<float>, 2> images;
    for (int pass = 0; pass < 2; ++pass) {
      const float corners[3][2] = {{0.9f, -0.2f}, {-0.1f, 0.4f}, {0.95f, 1.3f}};
      for (int i = 0; i < 3; ++i)
        r.cpu.scratchVertices[i] = {corners[i][0],
                                    corners[i][1],
                                    {corners[i][0] * scale.x + offset.x, corners[i][1] * scale.y + offset.y, 0, 0}};
      if (pass == 0) {
        RasterizeTriangles(&r, shader, 0, 3, kRasterFan);
      } else {
        Render::PixelShader& base = shader;
        RasterizeTriangles(&r, base, 0, 3, kRasterFan);
      }
      images[pass].assign(r.cpu.flareBuffer, r.cpu.flareBuffer + r.frame.pixelCount * 4);
      std::fill(r.cpu.flareBuffer, r.cpu.flareBuffer + r.frame.pixelCount * 4, 0.0f);
    }
    return images;
  }

  HeapMemory host;
  FlareRenderer r;
};

// Parameter setters for building test flares.
inline void SetFloat(FlareElement* e, int32_t id, float v) { FindParam(e, id)->value.f = v; }
inline void SetPoint(FlareElement* e, int32_t id, float x, float y) {
  FindParam(e, id)->value.point.x = x;
  FindParam(e, id)->value.point.y = y;
}
inline void SetChoice(FlareElement* e, int32_t id, int32_t index) { FindParam(e, id)->value.index = index; }
inline void SetColor(FlareElement* e, int32_t id, int32_t packed) { FindParam(e, id)->value.color.color = packed; }
inline void SetCheck(FlareElement* e, int32_t id, bool on) { FindParam(e, id)->value.check.state = on ? 1 : 0; }
