#include "editor/1_core/preview_geometry.h"

#include <algorithm>

FittedPicture FitPicture(int32_t width, int32_t height, float aspect) {
  FittedPicture fit;
  fit.width = width;
  fit.height = height;
  if (!(aspect > 0) || width < 1 || height < 1) return fit;
  if (aspect > float(width) / float(height)) {
    fit.height = std::clamp(int32_t(float(width) / aspect), 0, height);
  } else {
    fit.width = std::clamp(int32_t(float(height) * aspect), 0, width);
  }
  fit.left = (width - fit.width) / 2;
  fit.top = (height - fit.height) / 2;
  return fit;
}

FittedLight LightOnPicture(int32_t width, int32_t height, const FittedPicture& fit, float lightX, float lightY) {
  FittedLight light;
  light.pixelX = float(width) * lightX - float(fit.left);
  light.pixelY = float(height) * lightY - float(fit.top);
  light.x = fit.width > 0 ? light.pixelX / float(fit.width) : 0;
  light.y = fit.height > 0 ? light.pixelY / float(fit.height) : 0;
  return light;
}

GuideFrame GuidesFor(int32_t width, int32_t height) {
  GuideFrame g;
  int32_t wide43 = 0;
  const int32_t wide169 = height * 16 / 9;
  if (wide169 <= width) {
    // Full height, centred across.
    g.left = std::max(0, (width - wide169) / 2);
    g.right = std::min(width - 2, g.left + wide169);
    g.top = 0;
    g.bottom = height;
    g.tick = height / 30;
    wide43 = height * 4 / 3;
  } else {
    // Full width, centred down.
    const int32_t high169 = width * 9 / 16;
    g.left = 0;
    g.right = width - 2;
    g.top = std::max(0, (height - high169) / 2);
    g.bottom = std::min(height, high169 + g.top);
    g.tick = width / 40;
    wide43 = high169 * 4 / 3;
  }
  g.left43 = std::max(0, (width - wide43) / 2);
  g.right43 = std::min(width - 2, g.left43 + wide43);
  return g;
}

namespace {

class GuidePainter {
 public:
  GuidePainter(uint8_t* bgra, ptrdiff_t rowBytes, int32_t width, int32_t height)
      : bgra_(bgra), rowBytes_(rowBytes), width_(width), height_(height) {}

  void Bright(int32_t x, int32_t y) { Mark(x, y, 127); }
  void Dim(int32_t x, int32_t y) { Mark(x, y, 32); }
  // Two bright pixels, then a dim one right of each.
  void Pairs(int32_t x1, int32_t x2, int32_t y) {
    Bright(x1, y);
    Bright(x2, y);
    Dim(x1 + 1, y);
    Dim(x2 + 1, y);
  }
  // A bright pixel with a dim one to its right.
  void Pair(int32_t x, int32_t y) {
    Bright(x, y);
    Dim(x + 1, y);
  }
  void Row(int32_t y, int32_t from, int32_t to, int add) {
    for (int32_t x = from; x <= to; ++x) Mark(x, y, add);
  }

 private:
  void Mark(int32_t x, int32_t y, int add) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = bgra_ + ptrdiff_t(y) * rowBytes_ + ptrdiff_t(x) * 4;
    for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] / 2 + add);
  }

  uint8_t* bgra_;
  ptrdiff_t rowBytes_;
  int32_t width_, height_;
};

}  // namespace

void DrawGuides(uint8_t* bgra, ptrdiff_t rowBytes, int32_t width, int32_t height) {
  if (!bgra || width < 1 || height < 1) return;
  const GuideFrame g = GuidesFor(width, height);
  GuidePainter paint(bgra, rowBytes, width, height);
  // The frame's sides and, between its top and bottom rows, the 4:3 lines.
  for (int32_t y = g.top; y < g.bottom; ++y) {
    paint.Pairs(g.left, g.right, y);
    if (y != g.top && y != g.bottom - 1) paint.Pairs(g.left43, g.right43, y);
  }
  // The ticks across the centre row: at both sides and around the middle.
  const int32_t cy = height / 2, cx = width / 2, tick = g.tick;
  const struct {
    int32_t row;
    int add;
  } centreRows[] = {{cy, 127}, {cy + 1, 32}};
  for (const auto& row : centreRows) {
    paint.Row(row.row, g.left + 1, g.left + tick - 1, row.add);
    paint.Row(row.row, cx - tick, cx + tick, row.add);
    paint.Row(row.row, g.right - tick, g.right - 1, row.add);
  }
  // The ticks down the centre column: at the top, the bottom and the middle.
  for (int32_t y = g.top + 1; y <= g.top + tick; ++y) paint.Pair(cx, y);
  for (int32_t y = g.bottom - tick; y <= g.bottom - 2; ++y) paint.Pair(cx, y);
  for (int32_t y = cy - tick; y <= cy + tick; ++y)
    if (y != cy) paint.Pair(cx, y);
  // The frame's top and bottom, each with a dim row inside.
  paint.Row(g.top, g.left + 1, g.right - 1, 127);
  paint.Row(g.bottom - 1, g.left + 1, g.right - 1, 127);
  paint.Row(g.top + 1, g.left + 1, g.right - 1, 32);
  paint.Row(g.bottom - 2, g.left + 1, g.right - 1, 32);
}
