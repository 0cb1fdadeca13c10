// The preset browser's arithmetic: the tile grid, the breadcrumb's fitting,
// the tab strip and the scroll memory's slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/1_core/browser_layout.h"

namespace {

TEST(BrowserGrid, ColumnsGapsAndHeightFollowTheViewportWidth) {
  struct Case {
    int32_t width;
    int32_t tiles;
    int32_t columns;
    std::vector<int32_t> gaps;
    int32_t height;
  };
  const Case cases[] = {
      {400, 5, 2, {16, 17}, 3 * 125 + 20},  // spare 50: 16, 17 and 17 left at the right
      {400, 0, 2, {16, 17}, 20},
      {370, 2, 2, {6, 7}, 145},
      {184, 3, 1, {4}, 3 * 125 + 20},       // narrower than 185: one column
      {175, 1, 1, {0}, 145},
      {150, 1, 1, {-12}, 145},              // narrower than a tile: centred, overhanging both edges
      {0, 1, 1, {-87}, 145},
      {555, 7, 3, {7, 7, 8}, 3 * 125 + 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const TileGrid grid = ComputeTileGrid(c.width, c.tiles);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.gaps, c.gaps);
    EXPECT_EQ(grid.contentHeight, c.height);
  }
  const TileGrid grid = ComputeTileGrid(400, 5);
  EXPECT_EQ(TilePosition(grid, 0).x, 16);
  EXPECT_EQ(TilePosition(grid, 1).x, 16 + 175 + 17);
  EXPECT_EQ(TilePosition(grid, 4).x, 16);
  EXPECT_EQ(TilePosition(grid, 4).y, 20 + 2 * 125);
  EXPECT_EQ(400 - (TilePosition(grid, 1).x + 175), 17);
  const TileGrid narrow = ComputeTileGrid(150, 1);
  EXPECT_EQ(TilePosition(narrow, 0).x, -12);
  EXPECT_EQ(150 - (TilePosition(narrow, 0).x + 175), -13);
}

TEST(BrowserCrumbs, PathsThatDoNotFitKeepTheFoldersNearestTheShownOne) {
  // Root button 60 wide at x 10; widths from the shown folder upwards.
  const CrumbFit all = FitCrumbs(10, 60, {50, 70});
  EXPECT_EQ(all.kept, 2);
  EXPECT_FALSE(all.truncated);
  // Left to right: the upper folder at root's right + 15, the shown one after it.
  EXPECT_EQ(all.x[1], 85);
  EXPECT_EQ(all.x[0], 85 + 70 + 15);

  // Budget 425 - 60 = 365: 120+15, 120+15 leave 95; a third 120 falls below 40.
  const CrumbFit cut = FitCrumbs(10, 60, {120, 120, 120, 30});
  EXPECT_EQ(cut.kept, 2);
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.x[1], 10 + 60 + 40) << "room for the triangle and the dots";
  EXPECT_EQ(cut.x[0], 110 + 120 + 15);

  const CrumbFit none = FitCrumbs(10, 60, {});
  EXPECT_EQ(none.kept, 0);
  EXPECT_FALSE(none.truncated);
  const CrumbFit first = FitCrumbs(10, 120, {300});
  EXPECT_EQ(first.kept, 0);
  EXPECT_TRUE(first.truncated);

  bool truncated = true;
  EXPECT_EQ(CrumbButtonWidth(80, &truncated), 100);
  EXPECT_FALSE(truncated);
  EXPECT_EQ(CrumbButtonWidth(100, &truncated), 120);
  EXPECT_FALSE(truncated);
  EXPECT_EQ(CrumbButtonWidth(101, &truncated), 120);
  EXPECT_TRUE(truncated);
}

TEST(BrowserTabs, PressesSwitchOnlyToTheOtherTab) {
  struct Case {
    int32_t width, x, category, shown;
  };
  const Case cases[] = {
      {600, 10, 0, 2},    // lens objects from the presets
      {600, 10, -1, 2},
      {600, 299, 0, 2},
      {600, 300, 0, -1},  // the active presets tab: nothing
      {600, 300, 3, 0},   // presets from custom objects
      {600, 600, 2, 0},
      {600, 10, 3, -1},   // the active lens objects tab never switches to 2 from 3
      {1000, 801, 2, -1}, // tabs are at most 400 wide: right of both
      {1000, 800, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CategoryForTabPress(c.width, c.x, c.category), c.shown) << c.width << " " << c.x << " " << c.category;
  EXPECT_EQ(TabWidth(1000), 400);
  EXPECT_EQ(TabWidth(301), 150);
  for (int32_t c : {0, 2, 3}) EXPECT_EQ(ScrollSlot(c), c);
  for (int32_t c : {-1, 1, 4, 1000, -7}) EXPECT_EQ(ScrollSlot(c), 2);
}

TEST(BrowserTileMenu, PresetsOfferAddAndRenameCustomObjectsRenameBuiltInsNothing) {
  const auto labels = [](bool isFlare, bool deletable) {
    std::vector<std::string> out;
    for (const TileMenuItem& item : PresetTileMenu(isFlare, deletable))
      out.push_back(item.id ? item.label : "-");
    return out;
  };
  EXPECT_EQ(labels(true, true), (std::vector<std::string>{"Add to Current", "-", "Rename"}));
  EXPECT_EQ(labels(false, true), (std::vector<std::string>{"Rename"}));
  EXPECT_TRUE(labels(false, false).empty());
  EXPECT_EQ(PresetTileMenu(true, true)[0].id, kTileAddToCurrent);
  EXPECT_EQ(PresetTileMenu(true, true)[2].id, kTileRename);
}

}  // namespace
