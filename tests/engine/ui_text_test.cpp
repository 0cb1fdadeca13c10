/*
 * Tests UiText, the lookup into a fixed table of interface strings, and the lookups built on it.
 * Index 0 holds the empty string, and any index outside the table returns that same entry.
 * ElementTypeName maps element type numbers to table entries. The parameter tables refer to texts
 * by index, and each of their rows must agree with a literal copy of its text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/element_factory.h"
#include "engine/param_rows.h"
#include "engine/ui_text.h"

TEST(UiText, EndsAndOutOfRange) {
  EXPECT_STREQ(UiText(0), "");
  EXPECT_STREQ(UiText(226), "Blur Level");
  // Out-of-range indexes on both sides return entry 0's own pointer, not merely an equal empty
  // string.
  for (int32_t i : {227, 228, 1000, INT_MAX, -1, -227, INT_MIN}) {
    EXPECT_STREQ(UiText(i), "") << i;
    EXPECT_EQ(UiText(i), UiText(0)) << i;  // the empty first entry itself
  }
}

TEST(UiText, EveryEntryPresentAndStable) {
  for (int32_t i = 0; i < kUiTextCount; ++i) {
    ASSERT_NE(UiText(i), nullptr) << i;
    // Each index always yields the same pointer, so callers may keep it.
    EXPECT_EQ(UiText(i), UiText(i)) << i;
    if (i > 0) {
      EXPECT_GT(std::strlen(UiText(i)), 0u) << i;
    }
  }
}

TEST(UiText, SpotChecksAcrossTheTable) {
  struct Row { int32_t index; const char* text; } rows[] = {
      {1, "GPU"}, {9, "Streak"}, {22, "Free|Horizontal|Vertical|None|Custom"},
      {27, "2D|3D|Track Lights|Mask|Luminance"}, {32, "Anything|A|B|C|D|E|F|G|H|I|Light"},
      {49, "On Black|On Transparent|Over Original"}, {79, "Global Seed"}, {109, "Randomize Multiple Dadova"},
      {126, "None|Purple Fringe|Red/Blue Shift"}, {132, "None|Object Rotation|To Light|To Center"},
      {147, "From Border|From Center|From Light"}, {159, "Object Position|Light Position"},
      {167, "1-Way Brightness"}, {202, "Full|Half|Quarter"}, {214, "Tint|Multiply"},
      {218, "Stretch Offset"}, {220, "Comp Settings|Off"}, {225, "Low|Medium|High"}};
  for (const Row& r : rows) EXPECT_STREQ(UiText(r.index), r.text) << r.index;
}

// Equal texts sit at different indexes; only their contents are compared.
TEST(UiText, RepeatedTextsAreSeparateEntries) {
  EXPECT_STREQ(UiText(87), UiText(58));
  EXPECT_STREQ(UiText(87), "Scale Random");
  EXPECT_STREQ(UiText(178), UiText(133));
  EXPECT_STREQ(UiText(178), "Spread Random");
}

// Type numbers do not map to consecutive indexes, so each pair is listed explicitly.
TEST(UiText, ElementTypeNames) {
  struct Row { int32_t type, index; const char* name; } rows[] = {
      {1, 8, "Glow"},         {2, 9, "Streak"},     {4, 11, "Multi Iris"}, {5, 12, "Shimmer"},
      {6, 13, "Ring"},        {7, 15, "Hoop"},      {8, 14, "Glint"},      {9, 175, "Sparkle"},
      {11, 196, "Spike Ball"}, {12, 198, "Caustic"}, {14, 16, "Lens Orbs"}, {15, 10, "Iris"}};
  for (const Row& r : rows) {
    EXPECT_STREQ(UiText(r.index), r.name);
    EXPECT_EQ(ElementTypeName(r.type), UiText(r.index)) << r.type;
  }
  // Type 3 has no name and gets the empty string.
  EXPECT_STREQ(ElementTypeName(3), "");
}

// Every row of every parameter table names the same text by index and by
// literal, and every Choice points at a label list.
TEST(UiText, ParameterTablesAgreeWithTheTextTable) {
  size_t rows = 0;
  for (const lvdoc::NamedSpan& t : lvdoc::AllParamTables()) {
    for (size_t i = 0; i < t.rows.count; ++i, ++rows) {
      const lvdoc::ParamRow& r = t.rows.rows[i];
      // Each row's text index must point at the same string as the row's literal, so a shifted
      // table shows up here.
      EXPECT_STREQ(UiText(r.text), r.literal) << t.table << " row " << i;
      if (r.kind == kParamChoice) {
        // A Choice row's choices index must name a label list, whose labels are separated by '|'.
        EXPECT_NE(std::strchr(UiText(r.choices), '|'), nullptr) << t.table << " row " << i;
      }
    }
  }
  // The row count guards against the tables coming back empty and the loop passing trivially.
  EXPECT_GT(rows, 150u);
}
