// The picture buttons' PNG pictures, drawn at build time by
// tools/make_button_pictures.cpp. The panels' menu button (28 x 28) shows
// the first picture normally and under the pointer, the second pressed.
#pragma once

#include <cstddef>

extern const unsigned char kMenuButtonPng[];
extern const size_t kMenuButtonPngBytes;
extern const unsigned char kMenuButtonPressedPng[];
extern const size_t kMenuButtonPressedPngBytes;
