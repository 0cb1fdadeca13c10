// The pictures lv_make_theme draws: a straight-alpha RGBA canvas, shapes as
// point-inside tests painted with supersampling, and the picture records
// its key files name.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace theme_pictures {

struct rgba {
  std::uint8_t r, g, b, a;
};

// A picture being drawn: straight (not premultiplied) RGBA, or RGB when the
// picture has no alpha channel.
struct canvas {
  int width, height;
  bool alpha;
  std::vector<rgba> px;

  canvas(int w, int h, bool with_alpha, rgba fill = {0, 0, 0, 0})
      : width(w), height(h), alpha(with_alpha), px(std::size_t(w) * h, fill) {}

  // Paints the shape `inside` (in pixel units, pixel centres at +0.5) over
  // the band of frame `frame` (frames stacked vertically, equal heights),
  // with 4x4 supersampling for smooth edges.
  void paint(int frames, int frame, rgba c, const std::function<bool(double, double)>& inside) {
    const int fh = height / frames;
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < width; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0) ? 1 : 0;
        if (!hits) continue;
        blend(px[std::size_t(frame * fh + y) * width + x], c, hits / 16.0);
      }
  }

  static void blend(rgba& d, rgba s, double coverage) {
    const double sa = s.a / 255.0 * coverage;
    const double da = d.a / 255.0;
    const double oa = sa + da * (1.0 - sa);
    auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
      return oa <= 0.0 ? 0 : int(std::lround((sc * sa + dc * da * (1.0 - sa)) / oa));
    };
    d = {std::uint8_t(mix(s.r, d.r)), std::uint8_t(mix(s.g, d.g)), std::uint8_t(mix(s.b, d.b)),
         std::uint8_t(std::lround(oa * 255.0))};
  }
};

// Shapes, each a point-inside test.
inline auto box(double x0, double y0, double x1, double y1) {
  return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}
inline auto frame_outline(double x0, double y0, double x1, double y1, double t) {
  return [=](double x, double y) {
    return x >= x0 && x < x1 && y >= y0 && y < y1 && !(x >= x0 + t && x < x1 - t && y >= y0 + t && y < y1 - t);
  };
}
inline auto disc(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
inline auto ring(double cx, double cy, double r, double t) {
  return [=](double x, double y) {
    const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    return d <= r && d >= r - t;
  };
}
// A convex or concave polygon, even-odd rule.
inline auto polygon(std::vector<std::pair<double, double>> pts) {
  return [pts](double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const auto [xi, yi] = pts[i];
      const auto [xj, yj] = pts[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}
// A thick line segment.
inline auto stroke(double x0, double y0, double x1, double y1, double t) {
  return [=](double x, double y) {
    const double dx = x1 - x0, dy = y1 - y0;
    double u = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy);
    u = u < 0 ? 0 : (u > 1 ? 1 : u);
    const double px = x0 + u * dx - x, py = y0 + u * dy - y;
    return px * px + py * py <= t * t / 4.0;
  };
}

constexpr rgba white{255, 255, 255, 255};
constexpr rgba light{200, 200, 200, 255};
constexpr rgba mid{128, 128, 128, 255};
constexpr rgba dark{44, 45, 49, 255};
constexpr rgba accent{65, 149, 192, 255};

// How a picture is stored in the program.
enum class picture_format { png, jpeg };

struct picture {
  int width, height, frames;
  bool alpha;
  std::function<void(canvas&)> draw;
  picture_format format = picture_format::png;
};

// The pictures of the installer's skin, by the names its key file uses.
std::map<std::string, picture> installer_pictures();

}  // namespace theme_pictures
