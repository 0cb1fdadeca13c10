// lv_make_splash_picture OUT.cpp
// Draws the 640 x 360 picture behind the start-up splash and the About
// window and writes it as PNG bytes into a C++ source the editor compiles
// (editor/6_window/splash_picture.h declares it): a lens flare over a dark
// night-blue field — a warm glow with a long blue streak at the light, and
// soft orbs and rings along the line through the picture's centre. Light
// adds up in floating point and is compressed into bytes at the end, as a
// flare's light does.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/png_source.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr double kLightX = 452, kLightY = 128;

struct Light {
  double r = 0, g = 0, b = 0;
};

struct Canvas {
  std::vector<Light> pixels = std::vector<Light>(size_t(kWidth) * kHeight);
  Light& At(int x, int y) { return pixels[size_t(y) * kWidth + size_t(x)]; }
  void Add(int x, int y, double r, double g, double b, double amount) {
    Light& p = At(x, y);
    p.r += r * amount;
    p.g += g * amount;
    p.b += b * amount;
  }
};

// A disc of radius `radius` at `cx`, `cy`, brightest at its rim when
// `ring`, with edges softened over `soft` pixels.
void Orb(Canvas& c, double cx, double cy, double radius, double soft, bool ring, double r, double g, double b) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d > radius + soft) continue;
      const double edge = std::fmin(1.0, (radius + soft - d) / (2 * soft));
      double amount = edge;
      if (ring) amount *= std::exp(-std::pow((radius - d) / (soft * 1.5), 2)) ;
      else amount *= 0.55 + 0.45 * d / radius;
      c.Add(x, y, r, g, b, amount);
    }
}

void Draw(Canvas& c) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Night blue, darker towards the bottom and the corners.
      const double fall = 1.0 - double(y) / kHeight * 0.7;
      const double vignette = 1.0 - 0.35 * std::pow(std::hypot(x - 320.0, y - 180.0) / 367.0, 2);
      c.Add(x, y, 0.020, 0.028, 0.060, fall * vignette);
      const double dx = x + 0.5 - kLightX, dy = y + 0.5 - kLightY;
      const double d = std::hypot(dx, dy);
      // The glow: a hot core and a wide warm halo.
      c.Add(x, y, 1.0, 0.92, 0.80, std::exp(-d / 9.0) * 2.2);
      c.Add(x, y, 1.0, 0.55, 0.22, std::exp(-d / 70.0) * 0.45);
      // The streak: thin across, long along, bluish.
      c.Add(x, y, 0.45, 0.65, 1.0, std::exp(-std::fabs(dy) / 1.6) * std::exp(-std::fabs(dx) / 210.0) * 0.9);
      // Faint rays around the light.
      const double angle = std::atan2(dy, dx);
      c.Add(x, y, 0.9, 0.8, 0.7, std::pow(std::fabs(std::cos(angle * 6)), 40) * std::exp(-d / 45.0) * 0.5);
    }
  // Orbs and rings along the line from the light through the centre.
  const struct {
    double t, radius, soft;
    bool ring;
    double r, g, b, amount;
  } orbs[] = {
      {0.35, 16, 2, false, 0.3, 0.8, 0.5, 0.16},  {0.62, 7, 1.5, false, 1.0, 0.6, 0.2, 0.25},
      {1.15, 30, 3, false, 0.35, 0.45, 1.0, 0.10}, {1.35, 12, 2, false, 0.9, 0.3, 0.6, 0.18},
      {1.62, 58, 4, true, 0.4, 0.9, 0.7, 0.30},   {1.85, 22, 2.5, false, 1.0, 0.75, 0.3, 0.12},
      {2.20, 95, 6, true, 0.6, 0.5, 1.0, 0.22},
  };
  for (const auto& o : orbs) {
    const double cx = kLightX + (320.0 - kLightX) * o.t, cy = kLightY + (180.0 - kLightY) * o.t;
    Orb(c, cx, cy, o.radius, o.soft, o.ring, o.r * o.amount, o.g * o.amount, o.b * o.amount);
  }
  // A few fixed stars.
  uint32_t seed = 0x4C56;
  for (int i = 0; i < 140; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const int x = int(seed >> 8) % kWidth;
    seed = seed * 1664525u + 1013904223u;
    const int y = int(seed >> 8) % kHeight;
    const double amount = 0.15 + double((seed >> 4) & 0xFF) / 255.0 * 0.35;
    c.Add(x, y, 0.8, 0.85, 1.0, amount);
  }
}

uint8_t ToByte(double light) {
  // Soft compression: bright light saturates instead of clipping hard.
  const double v = 1.0 - std::exp(-light * 1.6);
  return uint8_t(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255.0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lv_make_splash_picture OUT.cpp\n");
    return 2;
  }
  Canvas canvas;
  Draw(canvas);
  std::vector<uint8_t> argb(size_t(kWidth) * kHeight * 4);
  for (size_t i = 0; i < canvas.pixels.size(); ++i) {
    argb[i * 4] = 255;
    argb[i * 4 + 1] = ToByte(canvas.pixels[i].r);
    argb[i * 4 + 2] = ToByte(canvas.pixels[i].g);
    argb[i * 4 + 3] = ToByte(canvas.pixels[i].b);
  }
  const std::string output = argv[1];
  std::vector<uint8_t> png;
  if (!EncodePngArgb(argb, kWidth, kHeight, output + ".tmp.png", &png)) {
    std::fprintf(stderr, "lv_make_splash_picture: cannot encode the picture\n");
    return 1;
  }
  std::ofstream out(output, std::ios::trunc);
  out << "// Written by lv_make_splash_picture at build time; do not edit.\n"
         "#include \"editor/6_window/splash_picture.h\"\n\n";
  WriteByteArray(out, "kSplashPicturePng", png);
  out.close();
  if (!out) {
    std::fprintf(stderr, "lv_make_splash_picture: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
