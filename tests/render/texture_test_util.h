// Writing texture fixtures for the texture library tests: PNGs of any
// colour type and depth through libpng, texture files, and a scratch folder.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace texture_test {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class Scratch {
 public:
  Scratch() {
    static std::atomic<int> counter{0};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / (std::string("lv_tex_") + (test ? test->name() : "t") + "_" +
                                         std::to_string(reinterpret_cast<uintptr_t>(this) & 0xFFFFFF) + "_" +
                                         std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& root() const { return root_; }
  std::string utf8() const { return root_.u8string(); }

 private:
  fs::path root_;
};

inline void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
inline void NoFlush(png_structp) {}

// A PNG of `width` x `height` whose rows are `rows` (already in the colour
// type's and depth's packing). `palette`/`trns` are used for palette images.
inline std::vector<uint8_t> EncodePng(int width, int height, int colorType, int depth,
                                      const std::vector<std::vector<uint8_t>>& rows,
                                      const std::vector<png_color>& palette = {},
                                      const std::vector<uint8_t>& trns = {}) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write the fixture";
    return {};
  }
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, width, height, depth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
  png_write_info(png, info);
  for (const auto& row : rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A w x h RGBA8 PNG of one colour.
inline std::vector<uint8_t> SolidPng(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<std::vector<uint8_t>> rows(h, std::vector<uint8_t>(static_cast<size_t>(w) * 4));
  for (auto& row : rows)
    for (int x = 0; x < w; ++x) {
      row[x * 4] = r;
      row[x * 4 + 1] = g;
      row[x * 4 + 2] = b;
      row[x * 4 + 3] = a;
    }
  return EncodePng(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

}  // namespace texture_test
