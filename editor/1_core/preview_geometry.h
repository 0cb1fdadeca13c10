// The preview's arithmetic, apart from any window: where a background
// picture fits, where the light sits on it, and the guides overlay drawn into
// a bitmap's bytes. Portable: no window header.
#pragma once

#include <cstddef>
#include <cstdint>

// A picture scaled into a W x H preview without distortion and centred:
// the full width when the picture is wider than the preview, else the full
// height.
struct FittedPicture {
  int32_t left = 0, top = 0;  // the margins
  int32_t width = 0, height = 0;
};
// `aspect` is the picture's width / height; a picture without size (aspect
// not above 0) fills the preview.
FittedPicture FitPicture(int32_t width, int32_t height, float aspect);

// The light for the occlusion: at (lightX, lightY) of the preview
// (fractions), in pixels of the fitted picture and normalised to it.
struct FittedLight {
  float x = 0, y = 0;            // normalised to the fitted picture
  float pixelX = 0, pixelY = 0;  // in its pixels
};
FittedLight LightOnPicture(int32_t width, int32_t height, const FittedPicture& fit, float lightX, float lightY);

// The guides: a 16:9 frame as large as fits, the 4:3 lines inside it, and
// tick marks of `tick` pixels.
struct GuideFrame {
  int32_t left = 0, right = 0, top = 0, bottom = 0;  // columns left, right; rows top..bottom-1
  int32_t left43 = 0, right43 = 0;                   // the 4:3 lines
  int32_t tick = 0;
};
GuideFrame GuidesFor(int32_t width, int32_t height);

// Draws the guides into `bgra` (rows of blue, green, red, alpha bytes,
// `rowBytes` apart, width x height): bright lines halve a colour byte and
// add 127, dim ones add 32; alpha stays. Every pixel is checked against the
// bitmap, so a preview one or two rows high gets what fits of them.
void DrawGuides(uint8_t* bgra, ptrdiff_t rowBytes, int32_t width, int32_t height);

// The screen combination of a background byte and a rendered one, as the
// preview lays the flare over the background.
inline uint8_t ScreenOver(int background, int rendered) {
  return uint8_t(float(background + rendered) - float(background * rendered) / 255.0f);
}
