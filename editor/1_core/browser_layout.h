// The preset browser's arithmetic, free of windows: the tile grid, the
// breadcrumb's fitting, the tab strip, which category a scroll offset
// belongs to, and a tile's right-button menu.
#pragma once

#include <cstdint>
#include <vector>

// The tile grid of a viewport `viewportWidth` wide holding `tiles` tiles of
// kTileWidth x kTileHeight: columns (at least 1), the content height, and
// the left gap before each column (the surplus after the last stays at the
// right).
struct TileGrid {
  int32_t columns = 1;
  int32_t contentHeight = 0;
  std::vector<int32_t> gaps;  // one per column
};
constexpr int32_t kTileWidth = 175;
constexpr int32_t kTileHeight = 125;
constexpr int32_t kTileCell = 185;  // a column needs this much width
constexpr int32_t kGridTopMargin = 20;
TileGrid ComputeTileGrid(int32_t viewportWidth, int32_t tiles);
// The top-left of tile `index` in the content panel.
struct TilePlace {
  int32_t x = 0;
  int32_t y = 0;
};
TilePlace TilePosition(const TileGrid& grid, int32_t index);

// The breadcrumb: the root's button, then the folders from the one nearest
// the root that still fits down to the shown folder. `widths` are the
// buttons' widths from the shown folder upwards (root excluded).
constexpr int32_t kCrumbBudget = 425;
constexpr int32_t kCrumbGap = 15;
struct CrumbFit {
  int32_t kept = 0;  // how many of `widths` (from the shown folder up) fit
  bool truncated = false;
  std::vector<int32_t> x;  // left edge of each kept crumb, same order as widths
};
CrumbFit FitCrumbs(int32_t rootX, int32_t rootWidth, const std::vector<int32_t>& widths);
// A crumb button's width and whether its name is cut, from the name's width.
int32_t CrumbButtonWidth(int32_t textWidth, bool* truncated);

// The tab strip: d = min(width / 2, 400); which category a press at x shows
// from `category` (-1: no change).
int32_t TabWidth(int32_t clientWidth);
int32_t CategoryForTabPress(int32_t clientWidth, int32_t x, int32_t category);
// The index of scrollPos kept for a category: 0, 2 or 3 as they are,
// anything else 2.
int32_t ScrollSlot(int32_t category);

// A preset tile's right-button menu: "Add to Current" for a tile of the
// preset category, "Rename" for a deletable one, a separator between them.
// Built-in elements have none (empty).
enum TileMenuCommand : int { kTileAddToCurrent = 2, kTileRename = 3 };
struct TileMenuItem {
  const char* label;
  int id;  // 0: a separator
};
std::vector<TileMenuItem> PresetTileMenu(bool isFlare, bool deletable);
