// The sample window rendered through the toolkit's own off-screen path,
// saved under build/screenshots/ and compared with the golden picture.
#include "golden_picture.h"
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
  ExpectMatchesGolden(*shot, std::string(LV_SCREENSHOT_DIR) + "/sample_window.png",
                      std::string(LV_WINTK_GOLDEN_DIR) + "/sample_window.png");
}

}  // namespace
