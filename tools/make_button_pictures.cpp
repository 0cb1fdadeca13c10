// lv_make_button_pictures OUT.cpp
// Draws the pictures of the editor's picture buttons and writes them as PNG
// bytes into a C++ source the editor compiles (editor/controls/
// button_pictures.h declares them). Today: the panels' menu button, 28 x 28,
// a right-pointing triangle whose upright edge lies at x 11 from y 9 to 18,
// grey on near-black for the normal and hover states, white on blue while
// pressed. Edges are smoothed by sampling each pixel 4 x 4 times.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/png_io.h"

namespace {

constexpr int kSide = 28;

struct Rgb {
  uint8_t r, g, b;
};

// Inside the triangle (11, 9), (11, 18), (16, 13.5)?
bool InTriangle(double x, double y) {
  if (x < 11 || x > 16) return false;
  const double half = 4.5 * (16 - x) / 5;  // half height at x
  return y >= 13.5 - half && y <= 13.5 + half;
}

// The picture as rows of alpha, red, green, blue bytes.
std::vector<uint8_t> DrawMenuButton(Rgb ground, Rgb mark) {
  std::vector<uint8_t> argb(size_t(kSide) * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      int covered = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) covered += InTriangle(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
      const auto mix = [covered](uint8_t a, uint8_t b) { return uint8_t((a * (16 - covered) + b * covered) / 16); };
      uint8_t* p = &argb[(size_t(y) * kSide + x) * 4];
      p[0] = 255;
      p[1] = mix(ground.r, mark.r);
      p[2] = mix(ground.g, mark.g);
      p[3] = mix(ground.b, mark.b);
    }
  return argb;
}

// The PNG bytes of a picture, through a file beside the output.
bool EncodePng(const std::vector<uint8_t>& argb, const std::string& scratch, std::vector<uint8_t>* png) {
  if (!WritePngArgb8(scratch, argb.data(), kSide, kSide, kSide * 4)) return false;
  std::ifstream in(scratch, std::ios::binary);
  png->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  in.close();
  std::remove(scratch.c_str());
  return !png->empty();
}

void WriteArray(std::ofstream& out, const char* name, const std::vector<uint8_t>& bytes) {
  out << "extern const unsigned char " << name << "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) out << (i % 16 ? " " : "\n    ") << int(bytes[i]) << ",";
  out << "\n};\nextern const size_t " << name << "Bytes = " << bytes.size() << ";\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lv_make_button_pictures OUT.cpp\n");
    return 2;
  }
  const std::string output = argv[1];
  std::vector<uint8_t> normal, pressed;
  if (!EncodePng(DrawMenuButton({24, 25, 28}, {157, 158, 160}), output + ".tmp.png", &normal) ||
      !EncodePng(DrawMenuButton({20, 100, 150}, {255, 255, 255}), output + ".tmp.png", &pressed)) {
    std::fprintf(stderr, "lv_make_button_pictures: cannot encode the pictures\n");
    return 1;
  }
  std::ofstream out(output, std::ios::trunc);
  out << "// Written by lv_make_button_pictures at build time; do not edit.\n"
         "#include \"editor/controls/button_pictures.h\"\n\n";
  WriteArray(out, "kMenuButtonPng", normal);
  WriteArray(out, "kMenuButtonPressedPng", pressed);
  out.close();
  if (!out) {
    std::fprintf(stderr, "lv_make_button_pictures: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
