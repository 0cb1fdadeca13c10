// The picture behind the splash and the About window: a 640 x 360 PNG drawn
// at build time by tools/make_splash_picture.cpp.
#pragma once

#include <cstddef>

extern const unsigned char kSplashPicturePng[];
extern const size_t kSplashPicturePngBytes;
