/*
 * Turns values into field text and back, steps and holds them while dragging, splits and orders
 * choice lists, toggles checks and converts colours between packed and float form. Every function
 * works only on its arguments, apart from the errno that parsing clears, and the unnamed helpers
 * serve formatting and case-blind matching.
 */
#include "editor/1_core/value_rules.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/flare_document.h"

namespace {

// Sixty-four bytes hold any float in these formats: the largest float prints as 39 digits, so a
// sign, point and two decimals take 43.
std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool EqualsNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  // Both strings must end together: "Gradients" against "Gradient" stops with a character left in
  // a, so false.
  return i == a.size() && !b[i];
}

}  // namespace

std::string FormatFieldNumber(float value, int32_t unit) {
  if (unit == kUnitInteger) {
    // Truncated towards zero; printed without an integer cast, which a
    // value beyond int would overflow. "-0" reads as "0".
    const double whole = std::trunc(double(value));
    return Printed("%.0f", whole == 0 ? 0.0 : whole);
  }
  return Printed(unit == kUnitTwoDecimals ? "%.2f" : "%.1f", value);
}

const char* FieldSuffix(int32_t unit) { return unit == kUnitPercent ? "%" : ""; }

float DragStep(int32_t unit, float minValue, float maxValue) {
  if (unit == kUnitInteger) return 0.2f;
  // For example a range 0..50 steps 0.05 per pixel, while 0..100 or an empty range steps 0.5.
  return minValue < maxValue && maxValue < 100 ? 0.05f : 0.5f;
}

float HoldFieldValue(float value, float minValue, float maxValue, int32_t unit) {
  if (minValue < maxValue) value = std::clamp(value, minValue, maxValue);
  if (unit == kUnitAngleWrap) {
    value = std::fmod(value, 360.0f);
    if (value < 0) value += 360.0f;
    if (!(value < 360.0f)) value = 0;  // a tiny negative rounds up to 360
  }
  return value;
}

bool ParseTypedNumber(const std::string& text, float* value) {
  // A copy kept to 63 characters, so the comma swap leaves the caller's text untouched.
  std::string dotted = text.substr(0, 63);
  std::replace(dotted.begin(), dotted.end(), ',', '.');
  const char* start = dotted.c_str();
  char* end = nullptr;
  errno = 0;
  // strtod skips leading blanks and stops at the first character it cannot read, so "12.5abc"
  // gives 12.5.
  const double parsed = std::strtod(start, &end);
  if (end == start) return false;
  // Infinity and NaN text parse but are refused here; 1e39 is finite as a double yet would become
  // infinity as a float.
  if (!std::isfinite(parsed) || std::fabs(parsed) > FLT_MAX) return false;
  *value = float(parsed);
  return true;
}

std::vector<std::string> SplitChoices(const std::string& choices) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t bar = choices.find('|', start);
    // Empty text still gives one empty item, and "a||b" gives "a", "", "b".
    items.push_back(choices.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return items;
    start = bar + 1;
  }
}

std::vector<int> ChoiceMenuOrder(const std::vector<std::string>& items) {
  std::vector<int> order;
  for (size_t i = 0; i < items.size(); ++i) order.push_back(int(i));
  // For {"A", "B", "C", "gradient"} the order becomes 0, 1, 3, 2.
  if (items.size() >= 4 && EqualsNoCase(items[3], "Gradient")) std::swap(order[2], order[3]);
  return order;
}

int32_t ValidChoiceIndex(int32_t index, size_t count) {
  return index >= 0 && size_t(index) < count ? index : 0;
}

int32_t ToggledCheck(int32_t value) { return value != 0 ? 0 : 1; }

PickerColor PickerColorFromPacked(int32_t packed) {
  // For packed 0x00FF8000: red 0, green 128/255, blue 1, alpha always 1.
  const auto channel = [packed](int shift) { return float((uint32_t(packed) >> shift) & 0xFF) / 255.0f; };
  return {1.0f, channel(0), channel(8), channel(16)};
}

int32_t PackedFromPickerColor(const PickerColor& color) {
  const auto byte = [](float channel) -> uint32_t {
    const float scaled = channel * 255.0f;
    if (!(scaled > 0)) return 0;  // also a value that is not a number
    // Truncated, not rounded: 0.5 scales to 127.5 and stores 127.
    return scaled >= 255.0f ? 255u : uint32_t(scaled);
  };
  return int32_t(byte(color.red) | byte(color.green) << 8 | byte(color.blue) << 16);
}
