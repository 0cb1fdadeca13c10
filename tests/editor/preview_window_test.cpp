// The Preview panel in the editor window: the light dragged by real mouse
// messages (the pointer is the display's, so these tests hold its lock), the
// animation clock, the background and guides, "Show BG" without a
// background, a GPU fault during a picture, and the panel's picture.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/fixed_point.h"
#include "dialog_answerer.h"
#include "editor/1_core/editor_api.h"
#include "editor/1_core/editor_settings.h"
#include "editor/2_controls/choice_controls.h"
#include "editor/2_controls/picture_button.h"
#include "editor/4_panels/flare_bitmap.h"
#include "editor/4_panels/preview_window.h"
#include "editor/4_panels/stack_window.h"
#include "editor/6_window/dadova_interface.h"
#include "editor_fixture.h"
#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/flare_format.h"
#include "engine/heap_memory.h"
#include "engine/param_ids.h"
#include "engine/render/renderer.h"
#include "golden_picture.h"
#include "sdk/host_api.h"
#include "wintk/painter.h"
#include "wintk_fixture.h"

using namespace wintk_test;
using editor_test::DialogAnswerer;
using editor_test::PointerTo;

// The flare pictures' seam, this program's own: a fault in the GPU attempt
// when a test asks for one.
void (*g_gpuFault)(FlareRenderer* renderer) = nullptr;
void FlareBitmapGpuAttempt(FlareRenderer* renderer) {
  if (g_gpuFault) g_gpuFault(renderer);
}

namespace {

struct Pixel {
  int red, green, blue;
};

// A bitmap's pixels, read once.
class Pixels {
 public:
  explicit Pixels(Gdiplus::Bitmap& bitmap) : width(int(bitmap.GetWidth())), height(int(bitmap.GetHeight())) {
    rgb_.resize(size_t(width) * size_t(height));
    Gdiplus::BitmapData data{};
    Gdiplus::Rect all(0, 0, width, height);
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const auto* p = static_cast<const uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride + x * 4;
        rgb_[size_t(y) * size_t(width) + size_t(x)] = {p[2], p[1], p[0]};
      }
    bitmap.UnlockBits(&data);
  }
  Pixel At(int x, int y) const { return rgb_[size_t(y) * size_t(width) + size_t(x)]; }
  // The middle of the brightest pixels (a light's core is a small plateau).
  POINT Brightest() const {
    int most = -1;
    for (const Pixel& p : rgb_) most = std::max(most, p.red + p.green + p.blue);
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Pixel p = At(x, y);
        if (p.red + p.green + p.blue < most) continue;
        box = {std::min(box.left, LONG(x)), std::min(box.top, LONG(y)), std::max(box.right, LONG(x)),
               std::max(box.bottom, LONG(y))};
      }
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  }
  int64_t Light() const {
    int64_t sum = 0;
    for (const Pixel& p : rgb_) sum += p.red + p.green + p.blue;
    return sum;
  }
  bool operator==(const Pixels& other) const {
    if (width != other.width || height != other.height) return false;
    for (size_t i = 0; i < rgb_.size(); ++i)
      if (rgb_[i].red != other.rgb_[i].red || rgb_[i].green != other.rgb_[i].green ||
          rgb_[i].blue != other.rgb_[i].blue)
        return false;
    return true;
  }
  int width, height;

 private:
  std::vector<Pixel> rgb_;
};

// The host's sub-pixel sampling as a test stands for it: the nearest pixel
// of the world, 8 bits.
PF_Err NearestSample(PF_ProgPtr, PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel* out) {
  const PF_EffectWorld& w = *params->src;
  const int px = std::clamp(int(FixedToDouble(x)), 0, int(w.width) - 1);
  const int py = std::clamp(int(FixedToDouble(y)), 0, int(w.height) - 1);
  const auto* p = static_cast<const uint8_t*>(w.data) + ptrdiff_t(py) * w.rowbytes + px * 4;
  *out = PF_Pixel{p[0], p[1], p[2], p[3]};
  return PF_Err_NONE;
}

// A picture as the host renders it: alpha, red, green, blue; the left half
// one colour, the right half another.
struct TwoColourPicture {
  TwoColourPicture(int32_t width, int32_t height, std::array<uint8_t, 4> left, std::array<uint8_t, 4> right)
      : bytes(size_t(width) * size_t(height) * 4) {
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        std::copy(x < width / 2 ? left.begin() : right.begin(), x < width / 2 ? left.end() : right.end(),
                  bytes.begin() + (ptrdiff_t(y) * width + x) * 4);
    picture = {width, height, int64_t(width) * 4, bytes.data()};
  }
  std::vector<uint8_t> bytes;
  EditorPicture picture;
};

class PreviewTest : public editor_test::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    utils_.subpixel_sample = &NearestSample;
    hostData_.utils = &utils_;
  }
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    editor_.reset();
    PrefShowAnimation = true;
    g_gpuFault = nullptr;
    EditorFixture::TearDown();
  }
  // The editor on a document of one Glow, whose brightest pixel is the
  // light, optionally over a background picture.
  void Open(const EditorPicture* background = nullptr) {
    ASSERT_NE(AddElement(&flare_, kElementGlow), nullptr);
    EditorSession session;
    session.parent = parent_.get();
    session.document = &flare_;
    session.hostData = &hostData_;
    session.background = background;
    editor_ = std::make_unique<DadovaInterface>(session);
    preview_ = editor_->previewWindow;
    ASSERT_NE(preview_, nullptr);
  }
  HWND Display() { return preview_->display->hwnd; }
  // The preview's document rendered into a bitmap of the size.
  std::unique_ptr<Pixels> Render(int width, int height) {
    TWBitmap picture;
    CreateSolidBitmap(picture, width, height);
    RenderFlareBitmap(preview_, &picture, nullptr, true);
    return std::make_unique<Pixels>(*picture);
  }

  PF_UtilCallbacks utils_{};
  PF_InData hostData_{};
  std::unique_ptr<DadovaInterface> editor_;
  LVPreviewWindow* preview_ = nullptr;
};

TEST_F(PreviewTest, DraggingMovesTheLightAndTheBrightestPixelFollows) {
  Open();
  const TWSize size = preview_->display->GetClientSize();
  ASSERT_GT(size.width, 300);
  ASSERT_GT(size.height, 200);
  EXPECT_NEAR(Pixels(*preview_->bitmap).Brightest().x, size.width * 3 / 10, 1) << "the light starts at 30 %";

  ASSERT_TRUE(PointerTo(Display(), 100, 80));
  SendMessageW(Display(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 80));
  EXPECT_EQ(GetCapture(), Display());
  EXPECT_TRUE(preview_->animationTimer.running);
  for (const POINT to : {POINT{180, 120}, POINT{250, 150}}) {
    ASSERT_TRUE(PointerTo(Display(), to.x, to.y));
    SendMessageW(Display(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    EXPECT_FLOAT_EQ(preview_->lightX, float(to.x) / float(size.width) * 100.0f);
    EXPECT_FLOAT_EQ(preview_->lightY, float(to.y) / float(size.height) * 100.0f);
    const POINT brightest = Pixels(*preview_->bitmap).Brightest();
    EXPECT_NEAR(brightest.x, to.x, 2);
    EXPECT_NEAR(brightest.y, to.y, 2);
  }
  SendMessageW(Display(), WM_LBUTTONUP, 0, MAKELPARAM(250, 150));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(preview_->animationTimer.running);
  EXPECT_EQ(editor_->historyIndex, 0) << "the light is a preview setting: no undo step";

  // Moves without a press do nothing; a drag may take the light outside.
  ASSERT_TRUE(PointerTo(Display(), 20, 20));
  SendMessageW(Display(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
  EXPECT_FLOAT_EQ(preview_->lightX, 250.0f / float(size.width) * 100.0f);
  SendMessageW(Display(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  ASSERT_TRUE(PointerTo(Display(), size.width + 40, -30));
  SendMessageW(Display(), WM_MOUSEMOVE, MK_LBUTTON, 0);
  EXPECT_GT(preview_->lightX, 100.0f);
  EXPECT_LT(preview_->lightY, 0.0f);
  SendMessageW(Display(), WM_LBUTTONUP, 0, 0);
}

TEST_F(PreviewTest, TheClockRunsOnlyWhileDraggingAndStopsWhenThePointerIsLost) {
  Open();
  PrefShowAnimation = true;
  ASSERT_TRUE(PointerTo(Display(), 120, 90));
  SendMessageW(Display(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 90));
  Pump(200);
  EXPECT_GT(preview_->animationTime, 0.0);
  EXPECT_TRUE(preview_->animationTimer.running);

  // Another window takes the pointer: the drag ends as at a release.
  SetCapture(hostWindow_);
  EXPECT_FALSE(preview_->animationTimer.running);
  EXPECT_EQ(preview_->animationTime, 0.0);
  EXPECT_EQ(preview_->animationLast, 0.0);
  ReleaseCapture();

  // Without the animation preference the clock stays at 0 during a drag.
  PrefShowAnimation = false;
  SendMessageW(Display(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 90));
  Pump(120);
  EXPECT_EQ(preview_->animationTime, 0.0);
  SendMessageW(Display(), WM_LBUTTONUP, 0, MAKELPARAM(120, 90));
  EXPECT_FALSE(preview_->animationTimer.running);
}

TEST_F(PreviewTest, BackgroundFitsBetweenBlackBandsAndOnlyWidePreviewsShowIt) {
  // A 1000 x 500 background, red on the left and blue on the right.
  TwoColourPicture background(1000, 500, {255, 200, 0, 0}, {255, 0, 0, 200});
  Open(&background.picture);
  EXPECT_EQ(preview_->showBackgroundDisabled, 0);
  flare_.elements[0]->hidden = 1;  // nothing drawn over it: the composite shows the picture as it is
  preview_->showBackground = 1;

  const std::unique_ptr<Pixels> wide = Render(400, 300);
  for (const int y : {0, 49, 250, 299}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(wide->At(100, y).red, 0);
    EXPECT_EQ(wide->At(300, y).blue, 0);
  }
  for (const int y : {50, 150, 249}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(wide->At(0, y).red, 200);
    EXPECT_EQ(wide->At(199, y).red, 200);
    EXPECT_EQ(wide->At(200, y).blue, 200);
    EXPECT_EQ(wide->At(399, y).blue, 200);
  }

  // 200 pixels wide is a thumbnail: no background, no guides.
  preview_->guides = 1;
  const std::unique_ptr<Pixels> narrow = Render(200, 150);
  EXPECT_EQ(narrow->Light(), 0);
  preview_->showBackground = 0;
  EXPECT_EQ(Render(201, 150)->At(0, 75).red, 127) << "guides from 201 pixels on";
}

// The host's occlusion is asked, over a shown background with a foreground
// picture, where the light falls on the fitted picture; its dimming is the
// brightness the flare renders with. Thumbnails are never occluded.
TEST_F(PreviewTest, ForegroundPicturesDimTheLightThroughTheHostsOcclusion) {
  TwoColourPicture background(1000, 500, {255, 0, 0, 0}, {255, 0, 0, 0});
  TwoColourPicture foreground(1000, 500, {255, 255, 255, 255}, {0, 0, 0, 0});
  Open(&background.picture);
  preview_->foregrounds[0] = &foreground.picture;
  preview_->showBackground = 1;
  preview_->lightX = preview_->lightY = 50;
  static std::vector<PreviewLight> asked;
  static float dimming;
  asked.clear();
  preview_->occlusion = [](PF_InData*, const std::array<const EditorPicture*, 5>& foregrounds, int,
                           const PreviewLight& light, float* brightness, float*) {
    EXPECT_NE(foregrounds[0], nullptr);
    asked.push_back(light);
    *brightness *= dimming;
  };
  dimming = 1;
  const int64_t open = Render(400, 300)->Light();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FLOAT_EQ(asked[0].x, 0.5f);
  EXPECT_FLOAT_EQ(asked[0].y, 0.5f);
  EXPECT_FLOAT_EQ(asked[0].pixelX, 200.0f);
  EXPECT_FLOAT_EQ(asked[0].pixelY, 100.0f);
  EXPECT_EQ(asked[0].width, 1000);
  EXPECT_EQ(asked[0].height, 500);
  dimming = 0;
  EXPECT_EQ(Render(400, 300)->Light(), 0) << "a hidden light over a black background";
  EXPECT_GT(open, 0);
  Render(200, 150);
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(PreviewTest, GuidesAndTriggerOverlayLeaveNarrowPicturesAlone) {
  Open();
  FlareElement* glow = flare_.elements[0].get();
  FlareParam* trigger = FindParam(glow, pid::kPreviewTrigger);
  ASSERT_NE(trigger, nullptr);
  trigger->value.check.state = 1;
  editor_->stackWindow->selectedElement = nullptr;
  const std::unique_ptr<Pixels> plain200 = Render(200, 120), plain201 = Render(201, 120);
  editor_->stackWindow->selectedElement = glow;
  EXPECT_FALSE(*Render(201, 120) == *plain201) << "the selected element's trigger overlay";
  preview_->guides = 1;
  EXPECT_TRUE(*Render(200, 120) == *plain200);
  editor_->stackWindow->selectedElement = nullptr;
  EXPECT_FALSE(*Render(201, 120) == *plain201) << "the guides";
}

TEST_F(PreviewTest, ShowBackgroundWithoutAPictureSaysWhyAndStaysOff) {
  Open();
  EXPECT_EQ(preview_->showBackgroundDisabled, 0xFF);
  DialogAnswerer answerer({{"Show BG", 0}});
  HWND box = preview_->showBackgroundBox->hwnd;
  SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  answerer.Done();
  const auto seen = answerer.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, "To use the Show BG feature, please choose a BG layer from within the plug-in.");
  EXPECT_EQ(preview_->showBackground, 0);
}

TEST_F(PreviewTest, AGpuFaultDrawsThePictureOnTheCpuAndKeepsTheGpuOff) {
  HeapMemory memory;
  FlareRenderer renderer;
  InitRenderer(&renderer, &memory, "");
  if (renderer.gpu.status != kGpuReady) {
    ReleaseRenderer(&renderer);
    GTEST_SKIP() << "no GPU context here (status " << renderer.gpu.status << ")";
  }
  Open();
  editor_->renderer = &renderer;
  preview_->gpu = true;
  const int64_t expected = Render(300, 200)->Light();
  ASSERT_GT(expected, 0);

  static int faults;
  faults = 0;
  g_gpuFault = [](FlareRenderer* r) {
    if (r->frame.gpuActive) {
      ++faults;
      throw std::runtime_error("the GPU path failed");
    }
  };
  const int64_t drawn = Render(300, 200)->Light();
  EXPECT_EQ(faults, 1);
  EXPECT_EQ(renderer.gpu.status, kGpuEditorRenderException);
  EXPECT_FALSE(renderer.gpu.contextOpen);
  EXPECT_NEAR(double(drawn), double(expected), double(expected) * 0.02) << "the same picture, from the CPU";
  // Later pictures stay on the CPU.
  EXPECT_GT(Render(300, 200)->Light(), 0);
  EXPECT_EQ(faults, 1);

  // A retry that fails as well leaves black, and nothing escapes.
  g_gpuFault = [](FlareRenderer*) { throw std::runtime_error("every path failed"); };
  EXPECT_EQ(Render(300, 200)->Light(), 0);

  g_gpuFault = nullptr;
  editor_.reset();
  ReleaseRenderer(&renderer);
}

// A panel squeezed below its controls leaves the display without pixels:
// no bitmap is made for it, a press there moves nothing, and the picture
// comes back when the panel grows again.
TEST_F(PreviewTest, AZeroSizedDisplayHasNoBitmapUntilItGrows) {
  Open();
  preview_->SetClientSize({480, 30});
  EXPECT_LE(preview_->display->GetClientSize().height, 0);
  EXPECT_FALSE(preview_->bitmap);
  preview_->Refresh();
  const float lightX = preview_->lightX;
  SendMessageW(Display(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageW(Display(), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(preview_->lightX, lightX);
  TWBitmap shot;
  RenderWindowBitmap(preview_, shot);
  EXPECT_TRUE(shot);

  preview_->SetClientSize({480, 300});
  ASSERT_TRUE(preview_->bitmap);
  EXPECT_EQ(int(preview_->bitmap->GetHeight()), preview_->display->GetClientSize().height);
  EXPECT_GT(Pixels(*preview_->bitmap).Light(), 0);
  EXPECT_GE(preview_->pixels.size(), size_t(480) * 253 * 4);
}

TEST_F(PreviewTest, PanelMatchesItsGoldenPicture) {
  BuildDefaultFlare(&flare_);
  editor_ = MakeEditor();
  preview_ = editor_->previewWindow;
  preview_->guides = 1;
  preview_->Refresh();
  TWBitmap shot;
  RenderWindowBitmap(preview_, shot);
  ASSERT_TRUE(shot);
  ExpectMatchesGolden(*shot, std::string(LV_SCREENSHOT_DIR) + "/editor_preview_panel.png",
                      std::string(LV_EDITOR_GOLDEN_DIR) + "/editor_preview_panel.png");
}

}  // namespace
