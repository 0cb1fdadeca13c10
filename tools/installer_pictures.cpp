// The pictures of the installer's skin: the banner beside the pages (a JPEG),
// the page background, the header's logo and the two check-box strips (upper
// frame unchecked, lower frame checked). Drawn here at build time; their
// pixel sizes are the skin's.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "theme_pictures.h"

namespace theme_pictures {

namespace {

constexpr rgba kBlue{6, 141, 221, 255};
constexpr rgba kPaleBlue{150, 205, 240, 255};
constexpr rgba kGrey{110, 110, 110, 255};
constexpr rgba kBoxFill{30, 30, 30, 255};

double gauss(double d2, double sigma) {
  return std::exp(-d2 / (2.0 * sigma * sigma));
}

// A lens flare over a dark gradient, computed per pixel: glow and core at
// the source, a horizontal streak, a halo ring and ghosts along the line
// through the picture's middle.
void draw_banner(canvas& c) {
  const double sx = 620, sy = 300, mx = c.width / 2.0, my = c.height / 2.0;
  struct ghost {
    double t, radius;
    double r, g, b;
  };
  const ghost ghosts[] = {{0.35, 40, 0.10, 0.35, 0.40},
                          {0.75, 90, 0.30, 0.18, 0.05},
                          {1.25, 55, 0.20, 0.10, 0.35},
                          {1.6, 120, 0.05, 0.20, 0.30},
                          {1.9, 30, 0.35, 0.25, 0.10}};
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const double v = double(y) / c.height;
      double r = 14 - 8 * v, g = 16 - 8 * v, b = 22 - 10 * v;
      const double dx = x - sx, dy = y - sy, d2 = dx * dx + dy * dy;
      const double glow = 150 * gauss(d2, 70) + 255 * gauss(d2, 14);
      r += 0.85 * glow;
      g += 0.92 * glow;
      b += glow;
      const double streak = 200 * gauss(dy * dy, 2.5) * std::exp(-std::fabs(dx) / 260.0);
      r += 0.5 * streak;
      g += 0.8 * streak;
      b += streak;
      const double halo = 45 * gauss(std::pow(std::sqrt(d2) - 250, 2), 6);
      r += 0.4 * halo;
      g += 0.7 * halo;
      b += halo;
      for (const ghost& gh : ghosts) {
        const double gx = sx + (mx - sx) * 2 * gh.t, gy = sy + (my - sy) * 2 * gh.t;
        const double d = std::sqrt((x - gx) * (x - gx) + (y - gy) * (y - gy));
        const double edge = std::clamp(gh.radius - d, 0.0, 3.0) / 3.0;  // soft rim
        const double k = 255 * edge * (0.5 + 0.5 * d / gh.radius);
        r += gh.r * k;
        g += gh.g * k;
        b += gh.b * k;
      }
      auto byte = [](double value) { return std::uint8_t(std::clamp(std::lround(value), 0L, 255L)); };
      c.px[std::size_t(y) * c.width + x] = {byte(r), byte(g), byte(b), 255};
    }
}

// The page background: a quiet vertical gradient.
void draw_background(canvas& c) {
  for (int y = 0; y < c.height; ++y) {
    const std::uint8_t v = std::uint8_t(26 - 8 * y / c.height);
    for (int x = 0; x < c.width; ++x) c.px[std::size_t(y) * c.width + x] = {v, v, std::uint8_t(v + 2), 255};
  }
}

// Capital letters of the logo as strokes on a 4 x 6 grid.
using segment = std::array<double, 4>;
std::vector<segment> letter(char ch) {
  switch (ch) {
    case 'L':
      return {{0, 0, 0, 6}, {0, 6, 4, 6}};
    case 'U':
      return {{0, 0, 0, 6}, {0, 6, 4, 6}, {4, 6, 4, 0}};
    case 'M':
      return {{0, 6, 0, 0}, {0, 0, 2, 3}, {2, 3, 4, 0}, {4, 0, 4, 6}};
    case 'I':
      return {{2, 0, 2, 6}};
    case 'V':
      return {{0, 0, 2, 6}, {2, 6, 4, 0}};
    case 'A':
      return {{0, 6, 2, 0}, {2, 0, 4, 6}, {1, 3.6, 3, 3.6}};
    case 'N':
      return {{0, 6, 0, 0}, {0, 0, 4, 6}, {4, 6, 4, 0}};
    case 'E':
      return {{4, 0, 0, 0}, {0, 0, 0, 6}, {0, 6, 4, 6}, {0, 3, 3, 3}};
    default:
      return {};
  }
}

void draw_logo(canvas& c) {
  // The mark: a flare with its streak and a ring.
  c.paint(1, 0, kPaleBlue, stroke(4, 36, 68, 36, 2.5));
  c.paint(1, 0, kBlue, ring(36, 36, 24, 3));
  c.paint(1, 0, white, disc(36, 36, 9));
  // The name, 14 x 28 pixels a letter.
  const char* name = "LUMIVANE";
  for (int i = 0; name[i]; ++i) {
    const double x0 = 82 + i * 19.0, y0 = 22, unit_x = 14.0 / 4, unit_y = 28.0 / 6;
    for (const segment& s : letter(name[i]))
      c.paint(1, 0, light, stroke(x0 + s[0] * unit_x, y0 + s[1] * unit_y, x0 + s[2] * unit_x, y0 + s[3] * unit_y, 3.5));
  }
}

void draw_checkbox(canvas& c) {
  for (int f = 0; f < 2; ++f) {
    c.paint(2, f, f ? kBlue : kBoxFill, box(0, 0, 14, 14));
    c.paint(2, f, kGrey, frame_outline(0, 0, 14, 14, 1));
  }
  c.paint(2, 1, white, stroke(3.5, 7.5, 6, 10, 2));
  c.paint(2, 1, white, stroke(6, 10, 10.5, 4, 2));
}

void draw_installed_check(canvas& c) {
  c.paint(2, 0, kGrey, ring(19, 18, 15, 2.5));
  c.paint(2, 1, kBlue, disc(19, 18, 15));
  c.paint(2, 1, white, stroke(11, 18.5, 16.5, 24, 3.5));
  c.paint(2, 1, white, stroke(16.5, 24, 27.5, 12.5, 3.5));
}

}  // namespace

std::map<std::string, picture> installer_pictures() {
  std::map<std::string, picture> p;
  p["installer_banner"] = {900, 1000, 1, false, draw_banner, picture_format::jpeg};
  p["installer_background"] = {576, 494, 1, true, draw_background};
  p["installer_logo"] = {236, 72, 1, true, draw_logo};
  p["installer_checkbox"] = {14, 28, 2, true, draw_checkbox};
  p["installed_check"] = {38, 72, 2, true, draw_installed_check};
  return p;
}

}  // namespace theme_pictures
