// Decoding the two picture formats of the texture library from bytes: PNG
// (through libpng) and the library's scrambled texture files (".lvt"), and
// writing texture files for the build.
//
// Every byte handed in is treated as hostile: declared sizes are checked in
// 64 bits against the bytes present and against kMaxTexturePixels before
// anything is allocated, and a damaged file is refused with false, never a
// crash. Pixels come out as 8-bit alpha, red, green, blue, rows without gaps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Largest picture the library takes: 4096 x 4096 pixels (64 MiB of pixels).
// Anything a flare draws is far smaller; a larger declared size is a damaged
// or hostile file.
constexpr uint64_t kMaxTexturePixels = 4096ull * 4096ull;
// Files larger than this are not read at all.
constexpr uint64_t kMaxTextureFileBytes = kMaxTexturePixels * 4 + 4096;

// Texture-file header: magic "LVT" 0x99, width, height, unpacked size,
// packed size (little-endian uint32 each), then the packed bytes.
constexpr size_t kTextureFileHeaderBytes = 20;
// Each packed byte is stored XOR this value; the result is a zlib stream.
constexpr uint8_t kTextureScrambleByte = 0xA7;

struct TexturePixels {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> argb;  // width * height * 4 bytes
};

// Which reader a file name picks: ".png" or ".lvt" anywhere in the name, in
// any letter case (".png" wins); kNone for other names.
enum class TextureKind { kNone, kPng, kLvt };
TextureKind TextureKindOfName(const char* name);

// Reads a PNG: 16-bit channels stripped to 8, palettes and low-depth grey
// expanded, transparency to alpha, grey to RGB. False on a wrong signature,
// a libpng error, or more than kMaxTexturePixels declared.
bool DecodePngTexture(const uint8_t* bytes, size_t size, TexturePixels* out);

// Reads a texture file. False on a wrong magic, a header whose sizes do not
// fit the bytes present or the limit, an unpacked size other than
// width * height * 4, or a stream that does not inflate to exactly that.
bool DecodeLvtTexture(const uint8_t* bytes, size_t size, TexturePixels* out);

// Decodes by kind; false for kNone.
bool DecodeTexture(TextureKind kind, const uint8_t* bytes, size_t size, TexturePixels* out);

// A texture file of the picture (for the build's stock textures and the
// tests). Empty when the picture is empty or does not hold width*height*4.
std::vector<uint8_t> EncodeLvtTexture(int32_t width, int32_t height, const std::vector<uint8_t>& argb);
