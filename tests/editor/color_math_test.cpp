// The colour dialog's arithmetic: the two conversions, the strip's and the
// field's pixels, where the pointer and the markers land, and the hex
// entry's text read both ways, pasted nonsense included.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "editor/1_core/color_math.h"

namespace {

// Each row is checked both ways: the RGB is converted to HSV, and the expected HSV is converted
// back to RGB.
TEST(ColorMath, RgbAndHsvConvertBothWays) {
  struct Case {
    const char* name;
    float r, g, b;
    float h, s, v;
  } cases[] = {
      {"pure red has hue 360", 1, 0, 0, 360, 1, 1},
      {"yellow", 1, 1, 0, 60, 1, 1},
      {"green", 0, 1, 0, 120, 1, 1},
      {"cyan", 0, 1, 1, 180, 1, 1},
      {"blue", 0, 0, 1, 240, 1, 1},
      {"magenta", 1, 0, 1, 300, 1, 1},
      {"orange", 1, 0.5f, 0, 30, 1, 1},
      {"a dark pink", 0.5f, 0.25f, 0.375f, 330, 0.5f, 0.5f},
      {"grey has hue 0 and no saturation", 0.5f, 0.5f, 0.5f, 0, 0, 0.5f},
      {"black", 0, 0, 0, 0, 0, 0},
      {"white", 1, 1, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded with -1, so an output the conversion never writes fails the check.
    float h = -1, s = -1, v = -1;
    RgbToHsv(c.r, c.g, c.b, &h, &s, &v);
    // Hue is in degrees, so it gets a looser tolerance than saturation and value, which run from 0
    // to 1.
    EXPECT_NEAR(h, c.h, 0.01f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    float r = -1, g = -1, b = -1;
    // Converting the expected values back also covers the grey, black and white rows, where hue 0
    // with no saturation must still give equal channels.
    HsvToRgb(c.h, c.s, c.v, &r, &g, &b);
    EXPECT_NEAR(r, c.r, 1e-4f);
    EXPECT_NEAR(g, c.g, 1e-4f);
    EXPECT_NEAR(b, c.b, 1e-4f);
  }
  // Hue 0 and hue 360 are both red; a negative hue leaves the output alone.
  float r = 0, g = 0, b = 0;
  HsvToRgb(0, 1, 1, &r, &g, &b);
  EXPECT_EQ(r, 1.0f);
  // Seeded with values no conversion here would produce, so an output left untouched can be told
  // from one that was written.
  r = 0.25f, g = 0.5f, b = 0.75f;
  HsvToRgb(-30, 1, 1, &r, &g, &b);
  EXPECT_EQ(r, 0.25f);
  EXPECT_EQ(g, 0.5f);
  EXPECT_EQ(b, 0.75f);
  HsvToRgb(std::numeric_limits<float>::quiet_NaN(), 1, 1, &r, &g, &b);
  EXPECT_EQ(r, 0.25f) << "a hue that is no number changes nothing";
}

// Row r carries hue 360 − r·360/255, so row 85 is hue 240 (blue), row 170 is hue 120 (green), and
// row 43 is about 299.3, whose red is 59.3/60·255 ≈ 252; a tolerance of 1 allows for rounding.
TEST(ColorMath, TheHueStripRunsFromRedAt360DownToRedAt0) {
  struct Case {
    int row;
    int r, g, b;
  } cases[] = {{0, 255, 0, 0}, {255, 255, 0, 0}, {85, 0, 0, 255}, {170, 0, 255, 0}, {43, 252, 0, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const ColorBytes got = HueStripRow(c.row);
    EXPECT_NEAR(got.red, c.r, 1);
    EXPECT_NEAR(got.green, c.g, 1);
    EXPECT_NEAR(got.blue, c.b, 1);
  }
  // The field: white at the top left, the pure hue at the top right, black
  // along the bottom.
  const ColorBytes white = FieldPixel(240, 0, 0), hue = FieldPixel(240, 0, 255), bottom = FieldPixel(240, 255, 128);
  EXPECT_EQ(white.red + white.green + white.blue, 3 * 255);
  EXPECT_EQ(hue.blue, 255);
  EXPECT_LE(hue.red + hue.green, 1);
  // Allows up to 3 in total for rounding near value 0.
  EXPECT_LE(bottom.red + bottom.green + bottom.blue, 3);
}

TEST(ColorMath, PointerPositionsAreHeldInsideTheStripAndTheField) {
  // The strip begins at client y 7, so y 7 is hue 360 and y 262 is hue 0; values past either end
  // are held there.
  EXPECT_FLOAT_EQ(HueAt(7), 360);
  EXPECT_NEAR(HueAt(7 + 255), 0, 0.01f);
  EXPECT_FLOAT_EQ(HueAt(-40), 360);
  EXPECT_FLOAT_EQ(HueAt(400), 0);
  // Saturation grows from 0 at x 7 to 1 at the right, while value falls from 1 at the top; both
  // are held to the range 0 to 1.
  EXPECT_FLOAT_EQ(SaturationAt(7), 0);
  EXPECT_FLOAT_EQ(SaturationAt(1000), 1);
  EXPECT_FLOAT_EQ(SaturationAt(-5), 0);
  EXPECT_FLOAT_EQ(ValueAt(7), 1);
  EXPECT_FLOAT_EQ(ValueAt(500), 0);
  // Markers: hue 360 at the top of the strip, 0 255 pixels lower; the
  // field's circle over its point.
  EXPECT_EQ(HueMarkerTop(360), 6);
  // The marker moves down 255 pixels from 6, so hue 0 is at 6 + 255 = 261.
  EXPECT_EQ(HueMarkerTop(0), 261);
  // The circle is drawn 5 pixels up and left of its point, so field edge 7 gives 2, and 2 + 255 =
  // 257.
  EXPECT_EQ(FieldMarkerLeft(0), 2);
  EXPECT_EQ(FieldMarkerLeft(1), 257);
  EXPECT_EQ(FieldMarkerTop(1), 2);
  EXPECT_EQ(FieldMarkerTop(0), 257);
}

TEST(ColorMath, TheHexEntryReadsRrggbbAndGivesBlackForAnythingElse) {
  struct Case {
    const char* name;
    std::u16string typed;
    uint32_t number;
  } cases[] = {
      {"six digits", u"3366CC", 0x3366CC},
      {"lower case", u"ff8000", 0xFF8000},
      {"two digits are blue", u"FF", 0xFF},
      {"empty is black", u"", 0},
      {"no digit is black", u"xyz", 0},
      {"digits up to the first other character", u"12k4", 0x12},
      {"at most six characters read", u"ABCDEF99", 0xABCDEF},
      {"non-ASCII is black", u"F\u00FCF", 0},
      {"full-width digits are black", u"\uFF26\uFF26", 0},
      {"a sign or a prefix is no digit", u"-1", 0},
      {"a long paste", std::u16string(5000, u'F'), 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HexEntryNumber(c.typed), c.number);
  }
  // The packed word keeps red in its low byte, so the entry's RRGGBB is byte-swapped: 0x123456
  // becomes 0x563412.
  EXPECT_EQ(PackedFromRrggbb(0xFF), 0xFF0000) << "FF is blue in the packed word";
  EXPECT_EQ(PackedFromRrggbb(0x123456), 0x563412);
  EXPECT_EQ(HexColorText(0x563412), "123456");
  EXPECT_EQ(HexColorText(int32_t(0xAB0000FF)), "FF0000") << "the top byte is no part of the text";
  // Channels run from 0 to 255 and are truncated: 128.9 becomes 0x80 and 0.5 becomes 0, with red
  // in the low byte.
  EXPECT_EQ(PackWorkingColor(255, 128.9f, 0.5f), 0x0080FF);
  // 300 is held to 255, and both −4 and NaN become 0.
  EXPECT_EQ(PackWorkingColor(300, -4, std::nanf("")), 0x0000FF) << "held in range";
  for (int c : {'G', 'Z', 'g', 'z', 'q'}) EXPECT_TRUE(HexEntryRefuses(c)) << char(c);
  // Backspace (8), enter (13), escape (27) and Ctrl+V (22) are let through, so editing and pasting
  // still reach the entry.
  for (int c : {int('0'), int('9'), int('A'), int('F'), int('a'), int('f'), 8, 13, 27, 22}) EXPECT_FALSE(HexEntryRefuses(c)) << c;
}

}  // namespace
