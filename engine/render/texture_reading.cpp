/*
 * Texture work that needs no renderer. ListTextureFolder lists a folder's usable files in a fixed
 * order, and ReadTextureFile checks a file's size before reading it whole and handing it to
 * DecodeTexture. ConvertLayerPixels turns host layer rows of 8, 16 or 32 bits into packed 8-bit
 * pixels. MipmapLevelCount and HalvePixels give the level count and one halving step. Paths travel
 * as UTF-8 strings and are turned into fs::path explicitly so non-ASCII names survive on every
 * platform.
 */
#include "engine/render/texture_reading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

fs::path PathOf(const std::string& utf8) {
#if defined(__cpp_char8_t)
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
#else
  return fs::u8path(utf8);
#endif
}

// u8string returns std::u8string under C++20 and std::string before; copying by iterators works
// with both.
std::string Utf8Of(const fs::path& path) {
  const auto s = path.u8string();
  return std::string(s.begin(), s.end());
}

// Rounds halves up: 3 and 4 give 4. The sum is computed in int, so 255 + 255 + 1 cannot overflow.
inline uint8_t Average(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a + b + 1) >> 1); }

}  // namespace

std::vector<TextureFileName> ListTextureFolder(const std::string& folder) {
  std::vector<TextureFileName> files;
  std::error_code ec;
  // The error_code forms make a missing folder end the loop with an empty list instead of
  // throwing.
  fs::directory_iterator it(PathOf(folder), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = Utf8Of(it->path().filename());
    const TextureKind kind = TextureKindOfName(name.c_str());
    if (kind == TextureKind::kNone) continue;
    // The kind test guarantees a dot, so this is found; "Ring.v2.png" gives the name "Ring.v2".
    const size_t dot = name.rfind('.');
    files.push_back({name.substr(0, dot), folder + name, kind});
  }
  // Lowercased paths order the list, and the exact path breaks ties, so "A.png" and "a.png" still
  // sort the same way everywhere.
  std::sort(files.begin(), files.end(), [](const TextureFileName& a, const TextureFileName& b) {
    const std::string la = Lower(a.path), lb = Lower(b.path);
    return la != lb ? la < lb : a.path < b.path;
  });
  return files;
}

bool ReadTextureFile(const TextureFileName& file, TexturePixels* out) {
  std::ifstream in(PathOf(file.path), std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg returns -1 on failure, which is refused here, and the limit is checked before anything
  // is allocated.
  if (size <= 0 || static_cast<uint64_t>(size) > kMaxTextureFileBytes) return false;
  in.seekg(0, std::ios::beg);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
  return DecodeTexture(file.kind, bytes.data(), bytes.size(), out);
}

void ConvertLayerPixels(const void* rows, int64_t rowBytes, int32_t width, int32_t height, int32_t bitDepth,
                        uint8_t* argb) {
  const size_t channels = static_cast<size_t>(width) * 4;
  for (int32_t y = 0; y < height; ++y) {
    // y * rowBytes is computed in 64 bits.
    const uint8_t* row = static_cast<const uint8_t*>(rows) + y * rowBytes;
    uint8_t* out = argb + static_cast<size_t>(y) * channels;
    if (bitDepth == 16) {
      for (size_t i = 0; i < channels; ++i) {
        uint16_t c;
        std::memcpy(&c, row + 2 * i, 2);
        // 32768 maps to 255 and 16384 to 127 (4177920 >> 15).
        out[i] = static_cast<uint8_t>((std::min<uint32_t>(c, 32768u) * 255u) >> 15);
      }
    } else if (bitDepth == 32) {
      for (size_t i = 0; i < channels; ++i) {
        float f;
        std::memcpy(&f, row + 4 * i, 4);
        // NaN fails both tests and gives 0.
        out[i] = f >= 1.0f ? 255 : f > 0.0f ? static_cast<uint8_t>(f * 255.0f) : 0;
      }
    } else {
      // Only the first width * 4 bytes of each row are copied; any row padding is dropped.
      std::memcpy(out, row, channels);
    }
  }
}

int32_t MipmapLevelCount(int32_t width, int32_t height) {
  if (width < 2 || height < 2) return 0;
  int32_t levels = 0;
  // For 100 x 37 the side goes 37, 18, 9, 4, 2, giving 5 levels.
  for (int32_t side = std::min(width, height); side >= 2; side >>= 1) ++levels;
  // min(floor(log2 w), floor(log2 h)) = floor(log2 min(w, h)).
  return levels;
}

void HalvePixels(const uint8_t* from, size_t stride, int32_t width, int32_t height, uint8_t* to) {
  // Integer halving drops an odd last column or row: width 5 gives 2.
  const int32_t w = width / 2, h = height / 2;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* top = from + static_cast<size_t>(2 * y) * stride;
    const uint8_t* bottom = top + stride;
    // The output is always packed, w * 4 bytes a row, whatever the input stride.
    uint8_t* out = to + static_cast<size_t>(y) * w * 4;
    // In place, output pixel (x, y) lies at or before the first input byte
    // it reads, so every input is read before it is overwritten.
    for (int32_t x = 0; x < w; ++x)
      for (int k = 0; k < 4; ++k) {
        const size_t left = static_cast<size_t>(2 * x) * 4 + k, right = left + 4;
        // Pairs are averaged, then the two results; each step rounds up, so 0, 1, 0, 1 gives 1.
        out[x * 4 + k] = Average(Average(top[left], top[right]), Average(bottom[left], bottom[right]));
      }
  }
}
