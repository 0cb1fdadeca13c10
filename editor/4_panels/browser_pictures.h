// The preset browser's pictures, drawn at build time by
// tools/make_button_pictures.cpp into the same generated source as the
// picture buttons: the tab icons (presets 25 x 24, lens objects 36 x 29),
// "Basic" and "Custom" (78 x 16: the word, the word on blue when selected,
// outlined in blue under the pointer), the folder and ".." tiles (180 x 90)
// and the tiles' delete cross (20 x 20: grey, pressed the same, red under
// the pointer).
#pragma once

#include <cstddef>

#define LV_BROWSER_PICTURE(name)          \
  extern const unsigned char name[];      \
  extern const size_t name##Bytes
LV_BROWSER_PICTURE(kPresetTabIconPng);
LV_BROWSER_PICTURE(kObjectsTabIconPng);
LV_BROWSER_PICTURE(kBasicPng);
LV_BROWSER_PICTURE(kBasicOnPng);
LV_BROWSER_PICTURE(kBasicHoverPng);
LV_BROWSER_PICTURE(kCustomPng);
LV_BROWSER_PICTURE(kCustomOnPng);
LV_BROWSER_PICTURE(kCustomHoverPng);
LV_BROWSER_PICTURE(kFolderTilePng);
LV_BROWSER_PICTURE(kUpFolderTilePng);
LV_BROWSER_PICTURE(kTileDeletePng);
LV_BROWSER_PICTURE(kTileDeleteHoverPng);
#undef LV_BROWSER_PICTURE
