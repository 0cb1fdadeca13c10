// The sample window rendered through the toolkit's own off-screen path,
// saved under build/screenshots/ and compared with the golden picture.
#include <cstdlib>

#include "common/png_io.h"
#include "sample_window.h"
#include "wintk/painter.h"
#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

class ScreenshotTest : public ToolkitTest {};

TEST_F(ScreenshotTest, SampleWindowMatchesItsGoldenPicture) {
  std::unique_ptr<TWWindow> window = BuildSampleWindow();
  TWBitmap shot;
  RenderWindowBitmap(window.get(), shot);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->GetWidth(), UINT(kSampleSize.width));
  CreateDirectoryA(LV_SCREENSHOT_DIR, nullptr);
  const std::string saved = std::string(LV_SCREENSHOT_DIR) + "/sample_window.png";
  ASSERT_TRUE(SaveBitmapPng(*shot, saved));

  RgbaImage golden, actual;
  ASSERT_TRUE(ReadPngRgba8(std::string(LV_WINTK_GOLDEN_DIR) + "/sample_window.png", &golden))
      << "no golden picture: look at " << saved << " and copy it to tests/wintk/golden/";
  ASSERT_TRUE(ReadPngRgba8(saved, &actual));
  ASSERT_EQ(actual.width, golden.width);
  ASSERT_EQ(actual.height, golden.height);
  // Text edges may differ a little between font rasterisers; shapes, fills,
  // layout and the text's place may not.
  size_t differing = 0;
  int worst = 0;
  for (size_t i = 0; i < golden.pixels.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(golden.pixels[i + c]) - int(actual.pixels[i + c])));
    worst = std::max(worst, d);
    differing += d > 32;
  }
  const size_t pixels = golden.pixels.size() / 4;
  EXPECT_LE(differing, pixels / 500) << "of " << pixels << " pixels, worst difference " << worst << "; see "
                                     << saved;
}

}  // namespace
