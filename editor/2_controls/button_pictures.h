// The picture buttons' and icons' PNG pictures, drawn at build time by
// tools/make_button_pictures.cpp. LVButton takes three: normal, on or
// pressed, hover. The panels' menu button (28 x 28) shows the first picture
// normally and under the pointer, the second pressed.
#pragma once

#include <cstddef>

extern const unsigned char kMenuButtonPng[];
extern const size_t kMenuButtonPngBytes;
extern const unsigned char kMenuButtonPressedPng[];
extern const size_t kMenuButtonPressedPngBytes;

// The Stack panel's header: "Save Preset" (100 x 26; pressed the same,
// hover outlined in blue) and the blend keys ADD (39 x 21) and SCN
// (38 x 21): grey; on, filled blue; hover, grey with a blue rim.
extern const unsigned char kSavePresetPng[];
extern const size_t kSavePresetPngBytes;
extern const unsigned char kSavePresetPressedPng[];
extern const size_t kSavePresetPressedPngBytes;
extern const unsigned char kSavePresetHoverPng[];
extern const size_t kSavePresetHoverPngBytes;
extern const unsigned char kBlendAddPng[];
extern const size_t kBlendAddPngBytes;
extern const unsigned char kBlendAddOnPng[];
extern const size_t kBlendAddOnPngBytes;
extern const unsigned char kBlendAddHoverPng[];
extern const size_t kBlendAddHoverPngBytes;
extern const unsigned char kBlendScreenPng[];
extern const size_t kBlendScreenPngBytes;
extern const unsigned char kBlendScreenOnPng[];
extern const size_t kBlendScreenOnPngBytes;
extern const unsigned char kBlendScreenHoverPng[];
extern const size_t kBlendScreenHoverPngBytes;

// A stack row's buttons: Hide and Solo (51 x 16, white word on dark; on, on
// blue; hover, dark with a blue outline) and Delete (18 x 16, a white X on
// dark; pressed the same; hover on red); its two icons (16 x 16): a sun for
// brightness, a square with a smaller one in its corner for scale.
extern const unsigned char kHidePng[];
extern const size_t kHidePngBytes;
extern const unsigned char kHideOnPng[];
extern const size_t kHideOnPngBytes;
extern const unsigned char kHideHoverPng[];
extern const size_t kHideHoverPngBytes;
extern const unsigned char kSoloPng[];
extern const size_t kSoloPngBytes;
extern const unsigned char kSoloOnPng[];
extern const size_t kSoloOnPngBytes;
extern const unsigned char kSoloHoverPng[];
extern const size_t kSoloHoverPngBytes;
extern const unsigned char kDeletePng[];
extern const size_t kDeletePngBytes;
extern const unsigned char kDeletePressedPng[];
extern const size_t kDeletePressedPngBytes;
extern const unsigned char kDeleteHoverPng[];
extern const size_t kDeleteHoverPngBytes;
extern const unsigned char kBrightnessIconPng[];
extern const size_t kBrightnessIconPngBytes;
extern const unsigned char kScaleIconPng[];
extern const size_t kScaleIconPngBytes;

// The parameter panel's "Reset" (78 x 16): light grey on dark; pressed the
// same; hover outlined in blue.
extern const unsigned char kResetPng[];
extern const size_t kResetPngBytes;
extern const unsigned char kResetPressedPng[];
extern const size_t kResetPressedPngBytes;
extern const unsigned char kResetHoverPng[];
extern const size_t kResetHoverPngBytes;
