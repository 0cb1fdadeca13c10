/*
 * Converts colours between RGB and HSV and builds the bytes of the hue strip and the
 * saturation/value field. It also maps pointer positions to hue, saturation and value, maps those
 * back to marker positions, and converts the packed colour word to and from its hex text. Every
 * function works on plain numbers with no shared state; Held clamps values and ByteOf turns a 0..1
 * channel into a byte.
 */
#include "editor/1_core/color_math.h"

#include <cmath>
#include <cstdio>

namespace {

// The dialog's constants, kept as the float steps the pictures were drawn
// with so that the strip, the field and the markers agree pixel for pixel.
constexpr float kByteStep = 0.003921569f;     // 1 / 255
constexpr float kHuePerPixel = 1.4117647f;    // 360 / 255
constexpr float kHueStripStep = 0.023529414f;  // 6 / 255
constexpr float kMarkerPerDegree = 0.7083334f;  // 255 / 360
constexpr int kAreaInset = 7;                 // the strip and the field start 7 pixels in

float Held(float v, float low, float high) {
  if (!(v >= low)) return low;  // also a value that is not a number
  return v > high ? high : v;
}

// Truncates after scaling, so 0.999 gives 254 and only a full 1.0 gives 255.
uint8_t ByteOf(float unit) { return uint8_t(Held(unit, 0.0f, 1.0f) * 255.0f); }

}  // namespace

void RgbToHsv(float red, float green, float blue, float* hue, float* saturation, float* value) {
  const float high = std::fmax(red, std::fmax(green, blue));
  const float low = std::fmin(red, std::fmin(green, blue));
  const float delta = high - low;
  *value = high;
  *saturation = high >= 0.00001f ? delta / high : 0.0f;
  float h = 0.0f;
  // A grey, with delta near zero, keeps hue 0 and is never divided by its delta.
  if (std::fabs(delta) >= 0.00001f) {
    const float factor = 60.0f * (1.0f / delta);
    // Pure red (1, 0, 0) gives 0 + 360 = 360, which the wraps below keep; (1, 0.5, 0) gives 390,
    // wrapped to 30; (1, 0, 0.5) gives 330.
    if (red == high)
      h = (green - blue) * factor + 360.0f;
    else if (green == high)
      h = (blue - red) * factor + 120.0f;
    else
      h = (red - green) * factor + 240.0f;
  }
  if (std::isnan(h)) h = 0.0f;
  if (h < 0.0f) h += 360.0f;
  if (h > 360.0f) h -= 360.0f;
  *hue = h;
}

void HsvToRgb(float hue, float saturation, float value, float* red, float* green, float* blue) {
  // The hue is divided by 60, so k picks the row of the table and f is the fraction within it. For
  // hue 90, saturation 1 and value 1: a = 1.5, k = 1, f = 0.5, q = 0.5 and p = 0, giving (0.5, 1,
  // 0).
  const float a = hue * 0.016666668f;
  if (!(a >= 0.0f) || a > 1.0e6f) return;
  const int k = int(a);
  const float f = a - float(k);
  const float p = (1.0f - saturation) * value;
  const float q = (1.0f - saturation * f) * value;
  const float t = (1.0f - (1.0f - f) * saturation) * value;
  const float table[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                             {p, q, value}, {t, p, value}, {value, p, q}};
  // k % 6 folds hue 360 (k = 6) onto row 0, the same red as hue 0.
  const float* rgb = table[k % 6];
  *red = rgb[0];
  *green = rgb[1];
  *blue = rgb[2];
}

ColorBytes HueStripRow(int row) {
  // m falls from just above 6 at row 0 to about 0 at row 255. Row 0 lands in sector 6, which folds
  // to case 0 (red), and at row 255 s is 0, so case 0 gives red again.
  const float m = 6.0000005f - float(row) * kHueStripStep;
  const int s = int(m);
  const float f = m - float(s);
  float r = 0, g = 0, b = 0;
  // Folds any s, including negative ones from rows past the strip, into 0..5.
  switch (((s % 6) + 6) % 6) {
    case 0: r = 1; g = f; b = 0; break;
    case 1: r = 1 - f; g = 1; b = 0; break;
    case 2: r = 0; g = 1; b = f; break;
    case 3: r = 0; g = 1 - f; b = 1; break;
    case 4: r = f; g = 0; b = 1; break;
    default: r = 1; g = 0; b = 1 - f; break;
  }
  return {ByteOf(r), ByteOf(g), ByteOf(b)};
}

ColorBytes FieldPixel(float hue, int row, int column) {
  float r = 0, g = 0, b = 0;
  HsvToRgb(hue, float(column) * kByteStep, 1.0f - float(row) * kByteStep, &r, &g, &b);
  return {ByteOf(r), ByteOf(g), ByteOf(b)};
}

// Pointer y 7 gives hue 360 and y 262 about 0.
float HueAt(int y) { return Held(360.0f - float(y - kAreaInset) * kHuePerPixel, 0.0f, 360.0f); }
float SaturationAt(int x) { return Held(float(x - kAreaInset) * kByteStep, 0.0f, 1.0f); }
float ValueAt(int y) { return Held(1.0f - float(y - kAreaInset) * kByteStep, 0.0f, 1.0f); }

// Hue 360 gives top 6 and hue 0 gives 261, one pixel above the rows HueAt maps them from.
int HueMarkerTop(float hue) { return 6 - int(hue * kMarkerPerDegree - 255.0f); }
int FieldMarkerLeft(float saturation) { return 2 + int(saturation * 255.0f); }
int FieldMarkerTop(float value) { return 2 - int(value * 255.0f - 255.0f); }

int32_t PackWorkingColor(float red, float green, float blue) {
  const auto byte = [](float v) { return uint32_t(Held(v, 0.0f, 255.0f)); };
  // For example, (255, 128, 0) packs to 0x0080FF, and 127.9 truncates to 127.
  return int32_t(byte(red) | byte(green) << 8 | byte(blue) << 16);
}

int32_t PackedFromRrggbb(uint32_t rrggbb) {
  // Swaps the red and blue bytes: 0x112233 becomes 0x332211.
  return int32_t((rrggbb >> 16 & 0xFF) | (rrggbb & 0xFF00) | (rrggbb & 0xFF) << 16);
}

std::string HexColorText(int32_t packed) {
  const uint32_t p = uint32_t(packed);
  char text[8];
  // Restores RRGGBB order; the masks keep the number to six digits, which fit the buffer with the
  // terminator.
  std::snprintf(text, sizeof text, "%06X", unsigned((p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF)));
  return text;
}

uint32_t HexEntryNumber(const std::u16string& typed) {
  for (char16_t c : typed)
    if (c > 0x7F) return 0;
  uint32_t number = 0;
  // Reading stops at the first character that is not a hex digit: "1g2" gives 1 and "ff" gives
  // 0xFF.
  for (size_t i = 0; i < typed.size() && i < 6; ++i) {
    const char16_t c = typed[i];
    int digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      break;
    number = number << 4 | uint32_t(digit);
  }
  return number;
}

bool HexEntryRefuses(int character) {
  return (character >= 'G' && character <= 'Z') || (character >= 'g' && character <= 'z');
}
