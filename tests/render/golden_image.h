// Small golden pictures of the render tests (tests/data/engine): an 8-bit
// output compared with its PNG, or written anew when LV_UPDATE_GOLDEN=1
// after an intended change of the drawing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/png_io.h"
#include "tests/render/render_fixture.h"

struct GoldenComparison {
  bool written = false;      // the picture was written, nothing compared
  bool read = false;         // the golden picture exists and has the output's size
  int worst = 0;             // largest difference of a colour channel, in 8-bit steps
  int lit = 0;               // golden pixels whose red is above 0
  int alphaMismatches = 0;   // pixels whose alpha differs
};

inline GoldenComparison CompareWithGolden(const OutputBuffer& out, const std::string& name) {
  GoldenComparison result;
  const std::string golden = std::string(LV_TEST_DATA_DIR) + "/engine/" + name;
  const char* update = std::getenv("LV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    EXPECT_TRUE(WritePngArgb8(golden, out.bytes.data(), out.width, out.height, out.rowBytes)) << golden;
    result.written = true;
    return result;
  }
  RgbaImage expected;
  if (!ReadPngRgba8(golden, &expected) || expected.width != out.width || expected.height != out.height) {
    ADD_FAILURE() << "no golden picture of the output's size: " << golden;
    return result;
  }
  result.read = true;
  for (int32_t y = 0; y < out.height; ++y)
    for (int32_t x = 0; x < out.width; ++x) {
      const uint8_t* e = &expected.pixels[(static_cast<size_t>(y) * out.width + x) * 4];
      result.lit += e[0] > 0;
      for (int c = 0; c < 3; ++c)
        result.worst = std::max(result.worst, std::abs(static_cast<int>(out.Get(x, y, c + 1)) - e[c]));
      result.alphaMismatches += out.Get(x, y, 0) != e[3];
    }
  return result;
}
