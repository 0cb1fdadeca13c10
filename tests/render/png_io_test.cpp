// Deep renders are written with 16 bits per channel: every value survives
// the file, where 8 bits would fold neighbouring values into bands.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/png_io.h"

namespace {

// The file's samples as written (big-endian 16-bit, no conversion).
bool ReadRaw16(const std::string& path, int32_t* width, int32_t* height, int* bitDepth, std::vector<uint16_t>* rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  *width = static_cast<int32_t>(image.width);
  *height = static_cast<int32_t>(image.height);
  *bitDepth = (image.format & PNG_FORMAT_FLAG_LINEAR) ? 16 : 8;
  image.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
  rgba->assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  return png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr) != 0;
}

}  // namespace

TEST(PngIo, SixteenBitPicturesKeepEveryValue) {
  const int32_t width = 256, height = 2;
  std::vector<uint16_t> written(static_cast<size_t>(width) * height * 4);
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) {
      uint16_t* p = &written[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint16_t>(x * 3 + y);  // steps far below one 8-bit level
      p[1] = static_cast<uint16_t>(65535 - x);
      p[2] = static_cast<uint16_t>(x * 257);
      p[3] = 65535;  // opaque: the linear read gives the colour unchanged
    }
  const std::string path = ::testing::TempDir() + "png_io_16.png";
  ASSERT_TRUE(WritePngRgba16(path, written.data(), width, height));

  int32_t w = 0, h = 0;
  int depth = 0;
  std::vector<uint16_t> read;
  ASSERT_TRUE(ReadRaw16(path, &w, &h, &depth, &read));
  EXPECT_EQ(depth, 16);
  ASSERT_EQ(w, width);
  ASSERT_EQ(h, height);
  EXPECT_EQ(read, written);
  std::remove(path.c_str());

  EXPECT_FALSE(WritePngRgba16(path, nullptr, 4, 4));
  EXPECT_FALSE(WritePngRgba16(path, written.data(), 0, 4));
}
