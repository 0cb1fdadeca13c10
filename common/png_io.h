// Writing a rendered frame as a PNG file, and reading one back (golden
// images of the tests). Paths are UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit pixels in the host's order (alpha, red, green, blue; rows
// `rowBytes` apart) as an RGBA PNG. Returns true on success.
bool WritePngArgb8(const std::string& path, const void* pixels, int32_t width, int32_t height, int32_t rowBytes);

// Writes 16-bit red, green, blue, alpha channels (0..65535; rows without
// gaps) as a 16-bit RGBA PNG, so that deep renders keep their gradations.
// Returns true on success.
bool WritePngRgba16(const std::string& path, const uint16_t* rgba, int32_t width, int32_t height);

struct RgbaImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // red, green, blue, alpha; rows without gaps
};

// Reads any PNG into 8-bit RGBA (palette, grey and 16-bit images are
// converted). Fails cleanly on a damaged file or one larger than
// `maxPixels`.
bool ReadPngRgba8(const std::string& path, RgbaImage* image, int64_t maxPixels = 64ll * 1024 * 1024);
