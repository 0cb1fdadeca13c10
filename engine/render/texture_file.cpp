/*
 * Turns texture files into alpha, red, green, blue bytes and writes the LVT form.
 * TextureKindOfName picks the format from an extension found anywhere in the name, and
 * DecodeTexture dispatches to the matching decoder. A PNG is run through libpng twice over the
 * same memory: the first pass reads only the header to learn size and channels, and the second
 * decodes into buffers sized from that. An LVT file holds a magic, then width, height, unpacked
 * size and packed size as little-endian 32-bit words, then a zlib stream with each byte XORed with
 * kTextureScrambleByte. EncodeLvtTexture writes exactly what DecodeLvtTexture reads. Both formats
 * reject a zero side and any size beyond kMaxTexturePixels per side or in area.
 */
#include "engine/render/texture_file.h"

#include <png.h>
#include <zlib.h>

#include <cctype>
#include <csetjmp>
#include <cstring>
#include <string>

namespace {

// Little-endian: the bytes 01 00 00 00 give 1.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Appends low byte first, matching ReadU32.
void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// An image whose sides are each within the limit is still rejected when its area exceeds it.
bool SizeAllowed(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width <= kMaxTexturePixels && height <= kMaxTexturePixels &&
         width * height <= kMaxTexturePixels;
}

// libpng reads from memory through this cursor; running off the end is a
// libpng error (longjmp back into DecodePngRows), never a read past it.
struct PngSource {
  const uint8_t* bytes;
  size_t size;
  size_t at;
};

void ReadFromSource(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // Written as length > size - at so the test cannot overflow; at never passes size because it
  // only grows by lengths that passed this test.
  if (source == nullptr || length > source->size - source->at) png_error(png, "truncated");
  std::memcpy(data, source->bytes + source->at, length);
  source->at += length;
}

// Warnings (unknown chunks, bad CRCs of ancillary chunks) are not errors.
void IgnoreWarning(png_structp, png_const_charp) {}
// The jump returns to the setjmp in DecodePngRows, which destroys the read structs and returns
// false.
void RaiseError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng reports errors by longjmp: between setjmp and the last libpng call
// no object with a destructor is created or resized, so nothing leaks when
// it jumps. The row pointers and pixels live in the caller, sized by a
// first call that stops after the header (`rows` null).
bool DecodePngRows(PngSource* source, int32_t* width, int32_t* height, int* channels, uint8_t* pixels,
                   png_bytep* rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns nonzero when a libpng error jumps back here, so both the failed start and every
  // later error leave through this branch.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, source, ReadFromSource);
  // libpng rejects a side above the limit while reading the header; SizeAllowed then adds the area
  // check.
  png_set_user_limits(png, static_cast<png_uint_32>(kMaxTexturePixels), static_cast<png_uint_32>(kMaxTexturePixels));
  // Caps what libpng allocates for a single chunk at 8 MiB.
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  if (!SizeAllowed(w, h)) png_error(png, "too large");
  // These transforms yield 8-bit samples: 16-bit samples are stripped, packed low depths unpacked,
  // palette and transparency expanded, gray copied to RGB, and interlaced passes combined.
  png_set_strip_16(png);
  png_set_packing(png);
  png_set_expand(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const int depth = png_get_bit_depth(png, info);
  const int ch = png_get_channels(png, info);
  // Rows must be packed without padding so that row y starts at y * w * ch in the caller's buffer.
  if (depth != 8 || (ch != 1 && ch != 3 && ch != 4) ||
      png_get_rowbytes(png, info) != static_cast<size_t>(w) * static_cast<size_t>(ch))
    png_error(png, "unexpected layout");
  *width = static_cast<int32_t>(w);
  *height = static_cast<int32_t>(h);
  *channels = ch;
  // With rows null only the header has been read, and the structs are dropped at this point.
  if (rows != nullptr) {
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels + static_cast<size_t>(y) * w * static_cast<size_t>(ch);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

TextureKind TextureKindOfName(const char* name) {
  std::string lower(name != nullptr ? name : "");
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find(".png") != std::string::npos) return TextureKind::kPng;
  if (lower.find(".lvt") != std::string::npos) return TextureKind::kLvt;
  return TextureKind::kNone;
}

bool DecodePngTexture(const uint8_t* bytes, size_t size, TexturePixels* out) {
  static const uint8_t kSignature[4] = {0x89, 'P', 'N', 'G'};
  // Only the first four signature bytes are compared here; libpng checks the full signature when
  // it reads the header.
  if (bytes == nullptr || size < 8 || std::memcmp(bytes, kSignature, 4) != 0) return false;
  int32_t width = 0, height = 0;
  int channels = 0;
  PngSource header{bytes, size, 0};
  if (!DecodePngRows(&header, &width, &height, &channels, nullptr, nullptr)) return false;

  // Sized from the first pass; for example, 64 x 32 with 4 channels gives 8192 bytes.
  std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels));
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  PngSource source{bytes, size, 0};
  int32_t w2 = 0, h2 = 0;
  int ch2 = 0;
  // The second pass must report the same size and channels, because raw and rows were sized from
  // the first.
  if (!DecodePngRows(&source, &w2, &h2, &ch2, raw.data(), rows.data()) || w2 != width || h2 != height ||
      ch2 != channels)
    return false;

  out->width = width;
  out->height = height;
  out->argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  const uint8_t* s = raw.data();
  uint8_t* d = out->argb.data();
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // A single gray sample fills red, green and blue. Without an alpha channel the alpha is opaque
  // 255.
  for (size_t i = 0; i < pixels; ++i, s += channels, d += 4) {
    if (channels == 1) {
      d[0] = 255;
      d[1] = d[2] = d[3] = s[0];
    } else {
      d[0] = channels == 4 ? s[3] : 255;
      d[1] = s[0];
      d[2] = s[1];
      d[3] = s[2];
    }
  }
  return true;
}

bool DecodeLvtTexture(const uint8_t* bytes, size_t size, TexturePixels* out) {
  static const uint8_t kMagic[4] = {'L', 'V', 'T', 0x99};
  if (bytes == nullptr || size < kTextureFileHeaderBytes || std::memcmp(bytes, kMagic, 4) != 0) return false;
  const uint64_t width = ReadU32(bytes + 4), height = ReadU32(bytes + 8);
  const uint64_t unpacked = ReadU32(bytes + 12), packed = ReadU32(bytes + 16);
  // The unpacked size must be exactly four bytes per pixel; for example, 16 x 8 needs 512.
  if (!SizeAllowed(width, height) || unpacked != width * height * 4) return false;
  // size - kTextureFileHeaderBytes cannot underflow because size was already checked to be at
  // least the header.
  if (packed == 0 || packed > size - kTextureFileHeaderBytes) return false;

  // The stream is copied because the input is const and its bytes must be XORed back before
  // inflating.
  std::vector<uint8_t> stream(bytes + kTextureFileHeaderBytes, bytes + kTextureFileHeaderBytes + packed);
  for (uint8_t& b : stream) b ^= kTextureScrambleByte;
  std::vector<uint8_t> pixels(static_cast<size_t>(unpacked));
  uLongf produced = static_cast<uLongf>(unpacked);
  uLong consumed = static_cast<uLong>(packed);
  // A stream that inflates to fewer bytes, or would give more, is damaged.
  if (uncompress2(pixels.data(), &produced, stream.data(), &consumed) != Z_OK || produced != unpacked) return false;
  out->width = static_cast<int32_t>(width);
  out->height = static_cast<int32_t>(height);
  out->argb = std::move(pixels);
  return true;
}

bool DecodeTexture(TextureKind kind, const uint8_t* bytes, size_t size, TexturePixels* out) {
  switch (kind) {
    case TextureKind::kPng:
      return DecodePngTexture(bytes, size, out);
    case TextureKind::kLvt:
      return DecodeLvtTexture(bytes, size, out);
    default:
      return false;
  }
}

// Returns an empty vector on any bad input or compression failure, and the decoder rejects an
// empty vector as a file.
std::vector<uint8_t> EncodeLvtTexture(int32_t width, int32_t height, const std::vector<uint8_t>& argb) {
  if (width <= 0 || height <= 0 || !SizeAllowed(static_cast<uint64_t>(width), static_cast<uint64_t>(height)) ||
      argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return {};
  // compressBound gives the worst-case output size; compress2 lowers packedSize to the bytes it
  // actually wrote, and only those are stored.
  uLongf packedSize = compressBound(static_cast<uLong>(argb.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, argb.data(), static_cast<uLong>(argb.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  // The header fields are written in the order DecodeLvtTexture reads them at offsets 4, 8, 12 and
  // 16.
  std::vector<uint8_t> file = {'L', 'V', 'T', 0x99};
  PutU32(&file, static_cast<uint32_t>(width));
  PutU32(&file, static_cast<uint32_t>(height));
  PutU32(&file, static_cast<uint32_t>(argb.size()));
  PutU32(&file, static_cast<uint32_t>(packedSize));
  for (uLongf i = 0; i < packedSize; ++i) file.push_back(packed[i] ^ kTextureScrambleByte);
  return file;
}
