// Hue, lightness and saturation conversions used by the light colour of a
// flare and by the colour correction.
#pragma once

struct Hsl {
  float hue;  // degrees
  float lightness;
  float saturation;
};

struct Rgb {
  float red, green, blue;
};

// Near-white colours get their maximum raised by 0.002 so that the
// saturation formula keeps a non-zero divisor; where a divisor still comes
// out (almost) zero the colour is taken as grey (saturation 0), so the
// result is always finite for finite input.
Hsl RgbToHsl(Rgb color);
Rgb HslToRgb(Hsl hsl);
