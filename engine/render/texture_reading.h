// The texture library's work that needs neither the renderer nor a GPU:
// listing a texture folder, reading one file, converting a custom layer's
// pixels, and the mipmap arithmetic. The library (texture_library.cpp) and
// the GPU upload put these together.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/texture_file.h"

// One usable file of a texture folder.
struct TextureFileName {
  std::string name;  // the file name up to its last "."
  std::string path;  // folder + file name (UTF-8)
  TextureKind kind;
};

// The files of `folder` (UTF-8, ending in a separator) whose names contain
// ".png" or ".lvt" in any letter case, sorted by name so that every system
// lists them alike. A missing or unreadable folder lists nothing.
std::vector<TextureFileName> ListTextureFolder(const std::string& folder);

// Reads and decodes one file; false when it cannot be opened, is larger than
// kMaxTextureFileBytes, or does not decode.
bool ReadTextureFile(const TextureFileName& file, TexturePixels* out);

// Converts a custom layer's rows (alpha, red, green, blue per pixel, at 8,
// 16 or 32 bits per channel; rows `rowBytes` apart) to 8-bit bytes.
// 16-bit channels run 0..32768 (above is clamped); 32-bit floats run 0..1
// (NaN and below 0 give 0, above 1 gives 255). Any other depth is read as 8.
void ConvertLayerPixels(const void* rows, int64_t rowBytes, int32_t width, int32_t height, int32_t bitDepth,
                        uint8_t* argb);

// Mipmap levels below level 0: min(floor(log2 w), floor(log2 h)), 0 when a
// side is below 2.
int32_t MipmapLevelCount(int32_t width, int32_t height);

// One mipmap step: `to` gets (width/2) x (height/2) pixels, each the
// rounded average of a 2 x 2 block of `from` (an odd last row or column is
// dropped). `to` may be `from` (the levels are computed in place). The rows
// of `from` lie `fromRowBytes` apart (at least 4 x width), by default packed.
void HalvePixels(const uint8_t* from, size_t fromRowBytes, int32_t width, int32_t height, uint8_t* to);
inline void HalvePixels(const uint8_t* from, int32_t width, int32_t height, uint8_t* to) {
  HalvePixels(from, static_cast<size_t>(width) * 4, width, height, to);
}
