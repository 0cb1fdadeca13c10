#include "editor/1_core/browser_layout.h"

#include <algorithm>

TileGrid ComputeTileGrid(int32_t viewportWidth, int32_t tiles) {
  TileGrid grid;
  grid.columns = std::max<int32_t>(1, viewportWidth / kTileCell);
  const int32_t rows = (std::max<int32_t>(tiles, 0) + grid.columns - 1) / grid.columns;
  grid.contentHeight = rows * kTileHeight + kGridTopMargin;
  // The spare width is spread before the columns; what the last gap leaves
  // stays at the right, so both outer margins come out about equal. Below
  // one tile's width the spare is negative and the lone tile is centred.
  int32_t spare = viewportWidth - grid.columns * kTileWidth;
  for (int32_t k = 0; k < grid.columns; ++k) {
    const int32_t gap = spare / (grid.columns - k + 1);
    grid.gaps.push_back(gap);
    spare -= gap;
  }
  return grid;
}

TilePlace TilePosition(const TileGrid& grid, int32_t index) {
  const int32_t column = index % grid.columns;
  TilePlace place;
  for (int32_t k = 0; k <= column; ++k) place.x += grid.gaps[size_t(k)];
  place.x += column * kTileWidth;
  place.y = kGridTopMargin + (index / grid.columns) * kTileHeight;
  return place;
}

CrumbFit FitCrumbs(int32_t rootX, int32_t rootWidth, const std::vector<int32_t>& widths) {
  CrumbFit fit;
  int32_t budget = kCrumbBudget - rootWidth;
  for (int32_t width : widths) {
    budget -= width + kCrumbGap;
    if (budget < 40) {
      fit.truncated = true;
      break;
    }
    ++fit.kept;
  }
  // Left to right: the highest kept folder first, the shown folder last; a
  // cut path leaves room after the root for the triangle and the dots.
  fit.x.assign(size_t(fit.kept), 0);
  int32_t x = rootX + rootWidth + (fit.truncated ? 40 : 15);
  for (int32_t i = fit.kept - 1; i >= 0; --i) {
    fit.x[size_t(i)] = x;
    x += widths[size_t(i)] + kCrumbGap;
  }
  return fit;
}

int32_t CrumbButtonWidth(int32_t textWidth, bool* truncated) {
  const bool cut = textWidth > 100;
  if (truncated) *truncated = cut;
  return cut ? 120 : textWidth + 20;
}

int32_t TabWidth(int32_t clientWidth) { return std::min<int32_t>(clientWidth / 2, 400); }

int32_t CategoryForTabPress(int32_t clientWidth, int32_t x, int32_t category) {
  const int32_t d = TabWidth(clientWidth);
  if (category > 1) return (x >= d && x <= 2 * d) ? 0 : -1;
  return x < d ? 2 : -1;
}

int32_t ScrollSlot(int32_t category) { return category == 0 || category == 2 || category == 3 ? category : 2; }

std::vector<TileMenuItem> PresetTileMenu(bool isFlare, bool deletable) {
  std::vector<TileMenuItem> items;
  if (isFlare) items.push_back({"Add to Current", kTileAddToCurrent});
  if (isFlare && deletable) items.push_back({"", 0});
  if (deletable) items.push_back({"Rename", kTileRename});
  return items;
}
