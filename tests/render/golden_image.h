// Comparing an 8-bit output buffer with a golden PNG of tests/data. Set
// LV_UPDATE_GOLDEN=1 to write the pictures anew after an intended change of
// the drawing.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/png_io.h"
#include "tests/render/render_fixture.h"

struct GoldenComparison {
  bool written = false;  // LV_UPDATE_GOLDEN=1: the picture was written instead
  bool read = false;
  bool sameSize = false;
  int worst = 0;              // the largest difference of red, green or blue, in 8-bit steps
  bool alphaMatches = true;
  int lit = 0;                // golden pixels with some red
};

// `name`: the file below tests/data, such as "engine/render_glow_160x90.png".
inline GoldenComparison CompareWithGolden(const OutputBuffer& out, const std::string& name) {
  GoldenComparison g;
  const std::string file = std::string(LV_TEST_DATA_DIR) + "/" + name;
  const char* update = std::getenv("LV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    g.written = WritePngArgb8(file, out.bytes.data(), out.width, out.height, out.rowBytes);
    return g;
  }
  RgbaImage expected;
  g.read = ReadPngRgba8(file, &expected);
  g.sameSize = g.read && expected.width == out.width && expected.height == out.height;
  if (!g.sameSize) return g;
  for (int32_t y = 0; y < out.height; ++y)
    for (int32_t x = 0; x < out.width; ++x) {
      const uint8_t* e = &expected.pixels[(static_cast<size_t>(y) * out.width + x) * 4];
      g.lit += e[0] > 0;
      for (int c = 0; c < 3; ++c) g.worst = std::max(g.worst, std::abs(static_cast<int>(out.Get(x, y, c + 1)) - e[c]));
      g.alphaMatches = g.alphaMatches && out.Get(x, y, 0) == e[3];
    }
  return g;
}
