/*
 * Writes and reads PNG files through libpng, with file names in UTF-8. The two writers first turn
 * the caller's pixels into packed RGBA rows (8-bit from the host's ARGB order, or 16-bit split
 * into big-endian bytes) and hand them to WriteRows. The reader decodes a PNG of any kind into
 * 8-bit RGBA under a pixel cap. Every file is opened through Open, which passes the name wide on
 * Windows.
 */
#include "common/png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// Lets the File handle close the stream on every early return. The writers instead release it and
// close it themselves, so that a failing close is reported.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file named in UTF-8. Windows' C library would read a narrow name
// in the ANSI code page, which cannot spell every user's folder ("山田"),
// so there the name goes in wide.
File Open(const std::string& path, const char* mode) {
#ifdef _WIN32
  // The mode is widened byte by byte, which is correct only for ASCII modes such as "wb" and "rb".
  const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
  try {
    return File(_wfopen(std::filesystem::u8path(path).c_str(), wide_mode.c_str()));
  } catch (const std::exception&) {  // not UTF-8: it names no file
    return File();
  }
#else
  return File(std::fopen(path.c_str(), mode));
#endif
}

// libpng reports errors by longjmp: no object with a destructor may be
// created between setjmp and a libpng call, so the buffers live in the
// callers.
bool WriteRows(std::FILE* file, png_bytep* rows, int32_t width, int32_t height, int bitDepth) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Any later libpng error jumps back to this point; the structs are then freed and the call
  // returns false.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // Each row must hold width × 4 samples of bitDepth bits (8 or 16), non-interlaced RGBA.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool ReadRows(std::FILE* file, RgbaImage* image, int64_t maxPixels, std::vector<png_bytep>* rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  // Headers claiming a width or height above 100000 are rejected while the header is read.
  png_set_user_limits(png, 100000, 100000);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // Checked before any allocation, in 64 bits so 100000 × 100000 cannot overflow. For example,
  // 4000 × 3000 = 12,000,000 against a cap of 10,000,000 calls png_error, which jumps back and
  // returns false.
  if (static_cast<int64_t>(width) * static_cast<int64_t>(height) > maxPixels) png_error(png, "image too large");
  // Together these transforms turn palette, grey, 16-bit and interlaced files into 8-bit RGBA with
  // opaque alpha where none existed; the check below depends on that.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");
  image->width = static_cast<int32_t>(width);
  image->height = static_cast<int32_t>(height);
  image->pixels.assign(static_cast<size_t>(width) * height * 4, 0);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = image->pixels.data() + static_cast<size_t>(y) * width * 4;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool WritePngArgb8(const std::string& path, const void* pixels, int32_t width, int32_t height, int32_t rowBytes) {
  // rowBytes may be larger than width × 4 (padded rows); the source pointer advances by rowBytes
  // per row.
  if (pixels == nullptr || width <= 0 || height <= 0 || rowBytes < width * 4) return false;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * rowBytes;
    uint8_t* dst = rgba.data() + static_cast<size_t>(y) * width * 4;
    for (int32_t x = 0; x < width; ++x, src += 4, dst += 4) {
      // Host order A,R,G,B becomes PNG order R,G,B,A: bytes 1, 2 and 3, then alpha from byte 0.
      dst[0] = src[1];
      dst[1] = src[2];
      dst[2] = src[3];
      dst[3] = src[0];
    }
    rows[static_cast<size_t>(y)] = rgba.data() + static_cast<size_t>(y) * width * 4;
  }
  File file = Open(path, "wb");
  if (!file) return false;
  const bool written = WriteRows(file.get(), rows.data(), width, height, 8);
  // The result is true only if libpng finished and fclose flushed the file without error.
  return std::fclose(file.release()) == 0 && written;
}

// The input is packed RGBA, four samples per pixel. Each sample is split high byte first, so
// 0x1234 becomes 0x12, 0x34.
bool WritePngRgba16(const std::string& path, const uint16_t* rgba, int32_t width, int32_t height) {
  if (rgba == nullptr || width <= 0 || height <= 0) return false;
  // PNG stores 16-bit samples most significant byte first.
  const size_t rowBytes = static_cast<size_t>(width) * 8;
  std::vector<uint8_t> bytes(rowBytes * static_cast<size_t>(height));
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (size_t i = 0; i < bytes.size() / 2; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(rgba[i] >> 8);
    bytes[2 * i + 1] = static_cast<uint8_t>(rgba[i] & 0xFF);
  }
  for (int32_t y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = bytes.data() + static_cast<size_t>(y) * rowBytes;
  File file = Open(path, "wb");
  if (!file) return false;
  const bool written = WriteRows(file.get(), rows.data(), width, height, 16);
  return std::fclose(file.release()) == 0 && written;
}

bool ReadPngRgba8(const std::string& path, RgbaImage* image, int64_t maxPixels) {
  File file = Open(path, "rb");
  if (!file || image == nullptr) return false;
  RgbaImage read;
  std::vector<png_bytep> rows;
  // Decoding into a local leaves *image untouched when reading fails partway.
  if (!ReadRows(file.get(), &read, maxPixels, &rows)) return false;
  *image = std::move(read);
  return true;
}
