// Screenshots against golden pictures: a picture is saved under
// build/screenshots/ (for a person to look at) and compared with the one
// kept under a tests/*/golden/ folder.
#pragma once

#include <string>

#include "wintk/bitmap.h"

namespace wintk_test {

// Saves `shot` as `saved` (creating its folder) and checks it against the
// PNG file `golden`: same size, and at most one pixel in 500 differing by
// more than 32 in a colour channel, since text edges may differ a little
// between font rasterisers while fills, layout and the texts' places may
// not. Failures are reported through GoogleTest.
void ExpectMatchesGolden(Gdiplus::Bitmap& shot, const std::string& saved, const std::string& golden);

}  // namespace wintk_test
