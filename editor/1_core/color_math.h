// The colour dialog's arithmetic, free of any window: the two colour-space
// conversions, the hue strip's and the saturation/value field's pixels,
// where a pointer lands in them and where their markers sit, and the hex
// entry's text both ways. The entry's text is typed or pasted by the user,
// so it is not trusted.
#pragma once

#include <cstdint>
#include <string>

// Hue in degrees (0 to 360), saturation and value 0 to 1; red, green, blue
// 0 to 1. A pure red has hue 360, not 0.
void RgbToHsv(float red, float green, float blue, float* hue, float* saturation, float* value);
// A negative hue leaves the three outputs as they were.
void HsvToRgb(float hue, float saturation, float value, float* red, float* green, float* blue);

struct ColorBytes {
  uint8_t red, green, blue;
};

// The hue strip: 256 rows, red at hue 360 at the top, falling by 360 / 255
// a row to red at hue 0 at the bottom.
constexpr int kHueStripRows = 256;
ColorBytes HueStripRow(int row);
// The saturation/value field for `hue`: saturation grows to the right
// (column), value falls downwards (row); 256 x 256.
constexpr int kFieldSide = 256;
ColorBytes FieldPixel(float hue, int row, int column);

// Where a pointer (client coordinates) moves the hue, or the saturation
// and value; held in their ranges.
float HueAt(int y);
float SaturationAt(int x);
float ValueAt(int y);
// The hue marker's top, the field marker's top-left.
int HueMarkerTop(float hue);
int FieldMarkerLeft(float saturation);
int FieldMarkerTop(float value);

// A working colour of three floats 0 to 255 as the packed word the target
// holds: red in the low byte, then green, then blue, each truncated, the top
// byte 0. Values outside 0..255 (or not numbers) are held in range.
int32_t PackWorkingColor(float red, float green, float blue);
// The packed word of an RRGGBB number (high byte red), top byte 0.
int32_t PackedFromRrggbb(uint32_t rrggbb);
// "%06X" of red x 65536 + green x 256 + blue of a packed word.
std::string HexColorText(int32_t packed);
// The entry's text (UTF-16 units as typed or pasted) read as a base-16
// RRGGBB number from its first (at most six) characters: 0 (black) when it
// holds no leading digit, is empty, or holds anything outside ASCII.
uint32_t HexEntryNumber(const std::u16string& typed);
// The hex entry refuses the letters G to Z and g to z as they are typed.
bool HexEntryRefuses(int character);
