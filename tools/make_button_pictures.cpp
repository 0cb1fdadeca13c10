// lv_make_button_pictures OUT.cpp
// Draws the pictures of the editor's picture buttons and icons and writes
// them as PNG bytes into a C++ source the editor compiles (editor/2_controls/
// button_pictures.h declares them): the panels' menu button (28 x 28, a
// right-pointing triangle whose upright edge lies at x 11 from y 9 to 18,
// grey on near-black, white on blue while pressed), the Stack panel's
// header and row buttons (words in a small built-in pixel font on dark,
// grey or blue fields, outlined in blue under the pointer), the parameter
// panel's "Reset", the two icons of the stack rows, and the preset
// browser's pictures (editor/4_panels/browser_pictures.h). Shape edges are
// smoothed by sampling each pixel 4 x 4 times; letters are whole pixels.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tools/png_source.h"

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// A picture as rows of alpha, red, green, blue bytes.
struct Picture {
  int width, height;
  std::vector<uint8_t> argb;
  Picture(int w, int h, Rgb fill) : width(w), height(h), argb(size_t(w) * size_t(h) * 4) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Set(x, y, fill);
  }
  void Set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &argb[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = 255;
    p[1] = c.r;
    p[2] = c.g;
    p[3] = c.b;
  }
  Rgb Get(int x, int y) const {
    const uint8_t* p = &argb[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[1], p[2], p[3]};
  }
  // Covers each pixel by the share of its 4 x 4 samples inside `shape`.
  void Paint(const std::function<bool(double, double)>& shape, Rgb c) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        int covered = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) covered += shape(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
        if (!covered) continue;
        const Rgb under = Get(x, y);
        const auto mix = [covered](uint8_t a, uint8_t b) { return uint8_t((a * (16 - covered) + b * covered) / 16); };
        Set(x, y, {mix(under.r, c.r), mix(under.g, c.g), mix(under.b, c.b)});
      }
  }
};

constexpr Rgb kDarkField{30, 31, 34};
constexpr Rgb kBlueField{20, 100, 150};
constexpr Rgb kBlueOutline{60, 170, 235};
constexpr Rgb kRedField{190, 35, 35};
constexpr Rgb kKeyGrey{88, 90, 94};
constexpr Rgb kKeyEdge{60, 62, 66};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kLightGrey{200, 200, 200};
constexpr Rgb kIconGrey{175, 175, 175};

// --- the pixel font: 7 rows, a column per character of each row.

struct Glyph {
  char letter;
  const char* rows[7];
};

const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'a', {"....", "....", ".##.", "...#", ".###", "#..#", ".###"}},
    {'c', {"...", "...", ".##", "#..", "#..", "#..", ".##"}},
    {'d', {"...#", "...#", ".###", "#..#", "#..#", "#..#", ".###"}},
    {'e', {"....", "....", ".##.", "#..#", "####", "#...", ".###"}},
    {'i', {"#", ".", "#", "#", "#", "#", "#"}},
    {'l', {"#", "#", "#", "#", "#", "#", "#"}},
    {'m', {".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'o', {"....", "....", ".##.", "#..#", "#..#", "#..#", ".##."}},
    {'r', {"...", "...", "#.#", "##.", "#..", "#..", "#.."}},
    {'s', {"....", "....", ".###", "#...", ".##.", "...#", "###."}},
    {'t', {".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"}},
    {'u', {"....", "....", "#..#", "#..#", "#..#", "#..#", ".###"}},
    {'v', {"...", "...", "#.#", "#.#", "#.#", "#.#", ".#."}},
    {' ', {"..", "..", "..", "..", "..", "..", ".."}},
};

const Glyph* FindGlyph(char letter) {
  for (const Glyph& g : kGlyphs)
    if (g.letter == letter) return &g;
  return nullptr;
}

int TextWidth(const std::string& text) {
  int width = 0;
  for (char letter : text)
    if (const Glyph* g = FindGlyph(letter)) width += int(std::strlen(g->rows[0])) + 1;
  return width > 0 ? width - 1 : 0;
}

// The text centred in the picture (rounded to whole pixels).
void DrawText(Picture& picture, const std::string& text, Rgb color) {
  int x = (picture.width - TextWidth(text)) / 2;
  const int top = (picture.height - 7) / 2;
  for (char letter : text) {
    const Glyph* g = FindGlyph(letter);
    if (!g) continue;
    const int w = int(std::strlen(g->rows[0]));
    for (int row = 0; row < 7; ++row)
      for (int column = 0; column < w; ++column)
        if (g->rows[row][column] == '#') picture.Set(x + column, top + row, color);
    x += w + 1;
  }
}

void Outline(Picture& picture, Rgb color) {
  for (int x = 0; x < picture.width; ++x) {
    picture.Set(x, 0, color);
    picture.Set(x, picture.height - 1, color);
  }
  for (int y = 0; y < picture.height; ++y) {
    picture.Set(0, y, color);
    picture.Set(picture.width - 1, y, color);
  }
}

// A word on a flat field, outlined or not.
Picture WordButton(int w, int h, const std::string& word, Rgb field, Rgb text, bool outlined) {
  Picture p(w, h, field);
  if (outlined) Outline(p, kBlueOutline);
  DrawText(p, word, text);
  return p;
}

// Inside a rectangle of rounded corners (radius r) inset by `inset`?
bool InRoundedRect(double x, double y, int w, int h, double r, double inset) {
  const double left = inset, top = inset, right = w - inset, bottom = h - inset;
  if (x < left || x > right || y < top || y > bottom) return false;
  const double cx = x < left + r ? left + r : (x > right - r ? right - r : x);
  const double cy = y < top + r ? top + r : (y > bottom - r ? bottom - r : y);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A key: a rounded grey cap with a darker rim on the dark field, the letters
// on it; on, the cap is blue; under the pointer its rim is blue.
Picture KeyButton(int w, int h, const std::string& letters, bool on, bool hover) {
  Picture p(w, h, kDarkField);
  p.Paint([&](double x, double y) { return InRoundedRect(x, y, w, h, 4, 0.5); }, hover ? kBlueOutline : kKeyEdge);
  p.Paint([&](double x, double y) { return InRoundedRect(x, y, w, h, 3, 1.5); }, on ? kBlueField : kKeyGrey);
  DrawText(p, letters, on ? kWhite : kLightGrey);
  return p;
}

// A white X on a field.
Picture DeleteButton(Rgb field) {
  Picture p(18, 16, field);
  const auto nearLine = [](double x, double y, double slope, double offset) {
    return std::fabs(y - (slope * x + offset)) / std::sqrt(1 + slope * slope) <= 0.8;
  };
  p.Paint(
      [&](double x, double y) {
        if (x < 5 || x > 13 || y < 4 || y > 12) return false;
        return nearLine(x, y, 1, -1) || nearLine(x, y, -1, 17);
      },
      kWhite);
  return p;
}

// A sun: a disc and eight rays around it.
Picture BrightnessIcon() {
  Picture p(16, 16, kDarkField);
  p.Paint(
      [](double x, double y) {
        const double dx = x - 8, dy = y - 8, r = std::sqrt(dx * dx + dy * dy);
        if (r <= 3.2) return true;
        if (r < 5 || r > 7.5) return false;
        // Within a thin wedge around one of the eight directions.
        const double angle = std::atan2(dy, dx) / (3.14159265358979 / 4);
        return std::fabs(angle - std::round(angle)) * r * (3.14159265358979 / 4) <= 0.7;
      },
      kIconGrey);
  return p;
}

// A square outline with a smaller filled square in its lower left corner.
Picture ScaleIcon() {
  Picture p(16, 16, kDarkField);
  for (int i = 2; i <= 13; ++i) {
    p.Set(i, 2, kIconGrey);
    p.Set(i, 13, kIconGrey);
    p.Set(2, i, kIconGrey);
    p.Set(13, i, kIconGrey);
  }
  for (int y = 8; y <= 13; ++y)
    for (int x = 2; x <= 7; ++x) p.Set(x, y, kIconGrey);
  return p;
}

// Inside the menu button's triangle (11, 9), (11, 18), (16, 13.5)?
bool InTriangle(double x, double y) {
  if (x < 11 || x > 16) return false;
  const double half = 4.5 * (16 - x) / 5;  // half height at x
  return y >= 13.5 - half && y <= 13.5 + half;
}

Picture MenuButton(Rgb ground, Rgb mark) {
  Picture p(28, 28, ground);
  p.Paint(InTriangle, mark);
  return p;
}

// Paints `shape` over the picture with its 4 x 4 coverage as opacity,
// keeping what is under it: on a transparent picture the shape's edges come
// out as partly transparent pixels, so it sits on any background.
void Cover(Picture& picture, const std::function<bool(double, double)>& shape, Rgb c) {
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      int covered = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) covered += shape(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
      if (!covered) continue;
      uint8_t* p = &picture.argb[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
      const int a = p[0], add = covered * 255 / 16;
      const int outA = add + a * (255 - add) / 255;
      const auto mix = [&](uint8_t under, uint8_t over) {
        return uint8_t(outA ? (over * add + under * a * (255 - add) / 255) / outA : 0);
      };
      p[1] = mix(p[1], c.r);
      p[2] = mix(p[2], c.g);
      p[3] = mix(p[3], c.b);
      p[0] = uint8_t(outA);
    }
}

Picture Transparent(int w, int h) {
  Picture p(w, h, {0, 0, 0});
  for (size_t i = 0; i < p.argb.size(); i += 4) p.argb[i] = 0;
  return p;
}

// The tiles' delete button: a cross on nothing, so the tile shows through.
Picture TileDelete(Rgb color) {
  Picture p = Transparent(20, 20);
  const auto nearLine = [](double x, double y, double slope, double offset) {
    return std::fabs(y - (slope * x + offset)) / std::sqrt(1 + slope * slope) <= 1.1;
  };
  Cover(
      p,
      [&](double x, double y) {
        if (x < 5 || x > 15 || y < 5 || y > 15) return false;
        return nearLine(x, y, 1, 0) || nearLine(x, y, -1, 20);
      },
      color);
  return p;
}

constexpr Rgb kTileGround{47, 48, 51};
constexpr Rgb kFolderBack{96, 118, 140};
constexpr Rgb kFolderFront{132, 156, 180};

bool InRect(double x, double y, double left, double top, double right, double bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

// A folder: a back with a tab, and a lower front leaf, centred in 180 x 90.
Picture FolderTile(bool up) {
  Picture p(180, 90, kTileGround);
  p.Paint([](double x, double y) { return InRoundedRect(x - 50, y - 14, 36, 16, 3, 0); }, kFolderBack);
  p.Paint([](double x, double y) { return InRoundedRect(x - 50, y - 20, 80, 56, 4, 0); }, kFolderBack);
  p.Paint([](double x, double y) { return InRoundedRect(x - 50, y - 30, 80, 46, 4, 0); }, kFolderFront);
  if (up) {
    // An arrow bending up and to the left: back to the folder above.
    p.Paint(
        [](double x, double y) {
          const bool head = y >= 34 && y <= 48 && std::fabs(x - 78) <= (y - 34) * 0.75 && y <= 44;
          const bool stem = InRect(x, y, 75.5, 42, 80.5, 60);
          const bool foot = InRect(x, y, 75.5, 55, 104, 60);
          return head || stem || foot;
        },
        kWhite);
  }
  return p;
}

// The presets tab: four tiles in a square.
Picture PresetTabIcon() {
  Picture p = Transparent(25, 24);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column)
      Cover(p, [=](double x, double y) { return InRoundedRect(x - 2 - column * 11, y - 2 - row * 10, 10, 9, 1.5, 0); },
            kLightGrey);
  return p;
}

// The lens objects tab: a glow with a ring and a small orb beside it.
Picture ObjectsTabIcon() {
  Picture p = Transparent(36, 29);
  const auto distance = [](double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); };
  Cover(p, [&](double x, double y) { return distance(x, y, 13, 14.5) <= 5; }, kLightGrey);
  Cover(p, [&](double x, double y) { return std::fabs(distance(x, y, 13, 14.5) - 10) <= 1; }, kLightGrey);
  Cover(p, [&](double x, double y) { return distance(x, y, 29, 8) <= 3; }, kLightGrey);
  return p;
}

// The PNG bytes of a picture, through a file beside the output.
bool EncodePng(const Picture& picture, const std::string& scratch, std::vector<uint8_t>* png) {
  return EncodePngArgb(picture.argb, picture.width, picture.height, scratch, png);
}

struct Named {
  const char* name;
  Picture picture;
};

std::vector<Named> AllPictures() {
  return {
      {"kMenuButtonPng", MenuButton({24, 25, 28}, {157, 158, 160})},
      {"kMenuButtonPressedPng", MenuButton(kBlueField, kWhite)},
      {"kSavePresetPng", WordButton(100, 26, "Save Preset", kDarkField, kLightGrey, false)},
      {"kSavePresetPressedPng", WordButton(100, 26, "Save Preset", kDarkField, kLightGrey, false)},
      {"kSavePresetHoverPng", WordButton(100, 26, "Save Preset", kDarkField, kLightGrey, true)},
      {"kBlendAddPng", KeyButton(39, 21, "ADD", false, false)},
      {"kBlendAddOnPng", KeyButton(39, 21, "ADD", true, false)},
      {"kBlendAddHoverPng", KeyButton(39, 21, "ADD", false, true)},
      {"kBlendScreenPng", KeyButton(38, 21, "SCN", false, false)},
      {"kBlendScreenOnPng", KeyButton(38, 21, "SCN", true, false)},
      {"kBlendScreenHoverPng", KeyButton(38, 21, "SCN", false, true)},
      {"kHidePng", WordButton(51, 16, "Hide", kDarkField, kWhite, false)},
      {"kHideOnPng", WordButton(51, 16, "Hide", kBlueField, kWhite, false)},
      {"kHideHoverPng", WordButton(51, 16, "Hide", kDarkField, kWhite, true)},
      {"kSoloPng", WordButton(51, 16, "Solo", kDarkField, kWhite, false)},
      {"kSoloOnPng", WordButton(51, 16, "Solo", kBlueField, kWhite, false)},
      {"kSoloHoverPng", WordButton(51, 16, "Solo", kDarkField, kWhite, true)},
      {"kDeletePng", DeleteButton(kDarkField)},
      {"kDeletePressedPng", DeleteButton(kDarkField)},
      {"kDeleteHoverPng", DeleteButton(kRedField)},
      {"kBrightnessIconPng", BrightnessIcon()},
      {"kScaleIconPng", ScaleIcon()},
      {"kResetPng", WordButton(78, 16, "Reset", kDarkField, kLightGrey, false)},
      {"kResetPressedPng", WordButton(78, 16, "Reset", kDarkField, kLightGrey, false)},
      {"kResetHoverPng", WordButton(78, 16, "Reset", kDarkField, kLightGrey, true)},
      {"kPresetTabIconPng", PresetTabIcon()},
      {"kObjectsTabIconPng", ObjectsTabIcon()},
      {"kBasicPng", WordButton(78, 16, "Basic", kDarkField, kLightGrey, false)},
      {"kBasicOnPng", WordButton(78, 16, "Basic", kBlueField, kWhite, false)},
      {"kBasicHoverPng", WordButton(78, 16, "Basic", kDarkField, kLightGrey, true)},
      {"kCustomPng", WordButton(78, 16, "Custom", kDarkField, kLightGrey, false)},
      {"kCustomOnPng", WordButton(78, 16, "Custom", kBlueField, kWhite, false)},
      {"kCustomHoverPng", WordButton(78, 16, "Custom", kDarkField, kLightGrey, true)},
      {"kFolderTilePng", FolderTile(false)},
      {"kUpFolderTilePng", FolderTile(true)},
      {"kTileDeletePng", TileDelete({150, 150, 150})},
      {"kTileDeleteHoverPng", TileDelete({220, 50, 50})},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lv_make_button_pictures OUT.cpp\n");
    return 2;
  }
  const std::string output = argv[1];
  std::ofstream out(output, std::ios::trunc);
  out << "// Written by lv_make_button_pictures at build time; do not edit.\n"
         "#include \"editor/2_controls/button_pictures.h\"\n\n";
  for (const Named& n : AllPictures()) {
    std::vector<uint8_t> png;
    if (!EncodePng(n.picture, output + ".tmp.png", &png)) {
      std::fprintf(stderr, "lv_make_button_pictures: cannot encode %s\n", n.name);
      return 1;
    }
    WriteByteArray(out, n.name, png);
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "lv_make_button_pictures: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
