/*
 * Converts colours between red, green, blue and hue, lightness, saturation, with hue in degrees.
 * RgbToHsl takes lightness from the largest and smallest channel and derives saturation and hue
 * from their spread. HslToRgb rebuilds two levels, m1 and m2, from lightness and saturation. It
 * then reads red, green and blue off one hue ramp, sampled at hue + 120, hue and hue − 120.
 */
#include "engine/render/color_space.h"

#include <algorithm>
#include <cmath>

Hsl RgbToHsl(Rgb c) {
  const float mn = std::min(std::min(c.red, c.green), c.blue);
  float mx = std::max(std::max(c.red, c.green), c.blue);
  float lightness = (mn + mx) * 0.5f;
  if (lightness >= 0.999f && lightness <= 1.001f) {
    mx += 0.002f;
    lightness = (mn + mx) * 0.5f;
  }
  const float d = mx - mn;
  if (std::fabs(d) < 1e-5f) return {0.0f, lightness, 0.0f};
  // The nudge above can land exactly on lightness 1 (for example 0.998 and
  // 1.0), where 2 - mx - mn is zero.
  const float divisor = lightness > 0.5f ? 2.0f - mx - mn : mx + mn;
  if (std::fabs(divisor) < 1e-6f) return {0.0f, lightness, 0.0f};
  const float saturation = d / divisor;
  // Each channel's distance below the maximum, as a fraction of the spread. For example, red 1,
  // green 0.5, blue 0 gives rc 0, gc 0.5, bc 1, so h = 0.5 and hue 30.
  const float rc = (mx - c.red) / d;
  const float gc = (mx - c.green) / d;
  const float bc = (mx - c.blue) / d;
  float h;
  if (c.red == mx)
    h = bc - gc;
  else if (c.green == mx)
    h = rc + 2.0f - bc;
  else
    h = gc + 4.0f - rc;
  float hue = 60.0f * h;
  // Only the red-maximum branch can go below 0, down to −60, so one wrap keeps the hue in [0,
  // 360).
  if (hue < 0.0f) hue += 360.0f;
  return {hue, lightness, saturation};
}

namespace {

// The hue ramp is m1 + (m2 − m1) · h / 60 below 60, m2 up to 180, falls back to m1 between 180 and
// 240, and is m1 beyond that.
float HueChannel(float m1, float m2, float h) {
  if (h > 360.0f)
    h -= 360.0f;
  else if (h < 0.0f)
    h += 360.0f;
  if (h < 60.0f) return m1 + (m2 - m1) * h / 60.0f;
  if (h < 180.0f) return m2;
  if (h < 240.0f) return m1 + (m2 - m1) * (240.0f - h) / 60.0f;
  return m1;
}

}  // namespace

Rgb HslToRgb(Hsl hsl) {
  const float l = hsl.lightness, s = hsl.saturation;
  if (s == 0.0f) return {l, l, l};
  const float m2 = l > 0.5f ? l + s - l * s : (s + 1.0f) * l;
  const float m1 = 2.0f * l - m2;
  return {HueChannel(m1, m2, hsl.hue + 120.0f), HueChannel(m1, m2, hsl.hue), HueChannel(m1, m2, hsl.hue - 120.0f)};
}
