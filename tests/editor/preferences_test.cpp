// The preferences window over an editor window, driven by real clicks
// (posted button presses, handled by its modal loop) under a watchdog; its
// messages are answered by DialogAnswerer. The folder picker and the
// browser's restart are replaced by recorders, the renderer is a bare one
// whose GPU the window really stops and starts.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialog_answerer.h"
#include "editor/1_core/editor_settings.h"
#include "editor/1_core/system_report.h"
#include "editor/2_controls/choice_controls.h"
#include "editor/2_controls/system_button.h"
#include "editor/4_panels/docking.h"
#include "editor/4_panels/preview_window.h"
#include "editor/5_browser_dialogs/preferences_window.h"
#include "editor/6_window/system_info.h"
#include "editor_fixture.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/renderer.h"
#include "masked_picture.h"
#include "wintk/painter.h"

using namespace wintk_test;
using editor_test::DialogAnswerer;
using editor_test::DialogSeen;
using editor_test::ExpectMaskedMatchesGolden;

namespace {

// The settings every test starts from, put back afterwards.
struct SavedSettings {
  std::string folder = presetsFolder;
  bool animation = PrefShowAnimation, blendScreen = PrefDefaultBlendScreen, hostPicker = PrefUseHostColorPicker;
  ~SavedSettings() {
    std::snprintf(presetsFolder, sizeof presetsFolder, "%s", folder.c_str());
    PrefShowAnimation = animation;
    PrefDefaultBlendScreen = blendScreen;
    PrefUseHostColorPicker = hostPicker;
  }
};

class PreferencesTest : public editor_test::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    editor_ = MakeEditor();
    editor_->renderer = &renderer_;
    std::snprintf(presetsFolder, sizeof presetsFolder, "%s", "C:\\old presets");
    PrefShowAnimation = true;
    PrefDefaultBlendScreen = false;
    PrefUseHostColorPicker = false;
    renderer_.gpu.selfTest = 1;
    renderer_.gpu.disabled = 0;
    renderer_.gpu.status = 0;
  }
  void TearDown() override {
    ReleaseGpu(&renderer_);
    editor_.reset();
    EditorFixture::TearDown();
  }

  // A window whose folder picker answers `picked` and whose browser
  // restarts are counted.
  std::unique_ptr<LVPreferences> MakeWindow(const std::string& picked = "") {
    auto window = std::make_unique<LVPreferences>(editor_.get());
    window->browseFolder = [this, picked](TWObject*, const std::string& initial) {
      pickerStart_ = initial;
      return picked;
    };
    window->restartBrowser = [this] { ++browserRestarts_; };
    return window;
  }

  // Presses each control (a button or a check box, by its label) in turn,
  // then runs the window until one of them closes it.
  void Click(LVPreferences& window, const std::vector<std::string>& labels) {
    for (const std::string& label : labels) {
      HWND target = nullptr;
      for (TWObject* child : window.children) {
        auto* button = dynamic_cast<LVSystemButton*>(child);
        auto* box = dynamic_cast<LVCheckBox*>(child);
        if ((button && button->label == label) || (box && box->label == label)) target = child->hwnd;
      }
      ASSERT_NE(target, nullptr) << "no control " << label;
      PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
      PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    }
    Watchdog watchdog("the preferences window");
    window.RunModal();
  }

  SavedSettings saved_;
  FlareRenderer renderer_;
  std::unique_ptr<DadovaInterface> editor_;
  int browserRestarts_ = 0;
  std::string pickerStart_;
};

TEST_F(PreferencesTest, OkWithoutChangesRestartsNothingAndSaysNothing) {
  auto window = MakeWindow();
  // An unanswered message would hang the window: the watchdog would fail.
  Click(*window, {"OK"});
  EXPECT_EQ(window->result, 0);
  EXPECT_EQ(browserRestarts_, 0);
  EXPECT_STREQ(presetsFolder, "C:\\old presets");
  EXPECT_TRUE(PrefShowAnimation);
  EXPECT_EQ(renderer_.gpu.status, 0);
  EXPECT_EQ(renderer_.gpu.contextOpen, 0) << "the GPU was restarted";
}

// The three preferences take the boxes' states on OK only.
TEST_F(PreferencesTest, TheEditorPreferencesChangeOnOkOnly) {
  for (const char* answer : {"CANCEL", "OK"}) {
    SCOPED_TRACE(answer);
    auto window = MakeWindow();
    Click(*window, {"Show animation in preview window", "Default blend mode to Screen",
                    "Use After Effects color picker", answer});
    const bool applied = std::string(answer) == "OK";
    EXPECT_EQ(window->result, applied ? 0 : 1);
    EXPECT_EQ(PrefShowAnimation, !applied);
    EXPECT_EQ(PrefDefaultBlendScreen, applied);
    EXPECT_EQ(PrefUseHostColorPicker, applied);
  }
}

TEST_F(PreferencesTest, TurningGpuCheckingOnWarnsOnceOnOk) {
  renderer_.gpu.selfTest = 0;
  {
    DialogAnswerer answerer({{"Warning", 0}});
    auto window = MakeWindow();
    Click(*window, {"Check for GPU render errors", "OK"});
    answerer.Done();
    const std::vector<DialogSeen> seen = answerer.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, "Please restart After Effects to enable GPU error checking.");
    EXPECT_EQ(seen[0].buttons, std::vector<std::string>{"OK"});
  }
  EXPECT_EQ(renderer_.gpu.selfTest, 1);
  EXPECT_EQ(renderer_.gpu.contextOpen, 0) << "checking starts with the next start, not now";
  // Already on: a second OK says nothing.
  auto again = MakeWindow();
  Click(*again, {"OK"});
  EXPECT_EQ(renderer_.gpu.selfTest, 1);
}

// "Disable GPU rendering" switches the GPU off at once (status -1, which the
// About window and System Info show as "Disabled"); unticking it starts the
// GPU again at once.
TEST_F(PreferencesTest, DisablingTheGpuActsAtOnce) {
  renderer_.gpu.selfTest = 0;
  renderer_.gpu.status = InitGpuContext(&renderer_);
  ASSERT_EQ(renderer_.gpu.status, 0) << "no GPU to switch off";
  editor_->previewWindow->gpu = true;

  auto off = MakeWindow();
  Click(*off, {"Disable GPU rendering", "OK"});
  EXPECT_EQ(renderer_.gpu.disabled, 1);
  EXPECT_EQ(renderer_.gpu.status, -1);
  EXPECT_EQ(renderer_.gpu.contextOpen, 0) << "the GPU was not released";
  EXPECT_FALSE(editor_->previewWindow->gpu) << "the preview still asks for the GPU";
  EXPECT_STREQ(GpuStatusText(GpuStatusOf(&renderer_)), "Disabled");
  SystemInfo info(nullptr);
  GatherSystemInfo(info, nullptr, &renderer_);
  EXPECT_EQ(SystemInfoRows(info.facts)[7].second, "Disabled");
  EXPECT_NE(FormatSystemReport(info.facts).find("\r\nGPU Code: -1\r\n"), std::string::npos);

  auto on = MakeWindow();
  Click(*on, {"Disable GPU rendering", "OK"});
  EXPECT_EQ(renderer_.gpu.disabled, 0);
  EXPECT_EQ(renderer_.gpu.status, 0);
  EXPECT_EQ(renderer_.gpu.contextOpen, 1);
}

TEST_F(PreferencesTest, ResetThenCancelKeepsTheFolder) {
  auto window = MakeWindow();
  Click(*window, {"Reset", "CANCEL"});
  EXPECT_EQ(window->result, 1);
  const std::string tail = "\\Tarnwell\\Lumivane\\Lumivane Presets";
  ASSERT_GT(window->presetsPath.size(), tail.size());
  EXPECT_EQ(window->presetsPath.substr(window->presetsPath.size() - tail.size()), tail);
  EXPECT_STREQ(presetsFolder, "C:\\old presets");
  EXPECT_EQ(browserRestarts_, 0);
}

TEST_F(PreferencesTest, AChosenFolderIsAppliedAndTheBrowserRestarted) {
  auto window = MakeWindow("D:\\Flares\\My presets");
  Click(*window, {"Change", "OK"});
  EXPECT_EQ(pickerStart_, "C:\\old presets") << "the picker opens at the current folder";
  EXPECT_STREQ(presetsFolder, "D:\\Flares\\My presets");
  EXPECT_EQ(browserRestarts_, 1);

  // A cancelled picker leaves the folder.
  auto cancelled = MakeWindow("");
  Click(*cancelled, {"Change", "OK"});
  EXPECT_STREQ(presetsFolder, "D:\\Flares\\My presets");
  EXPECT_EQ(browserRestarts_, 1);
}

// A folder whose path does not fit the 512-byte setting is refused with a
// message, never cut.
TEST_F(PreferencesTest, AnOverlongFolderIsRefused) {
  const std::string longPath = "C:\\" + std::string(508, 'p');  // 511 bytes fit
  auto fits = MakeWindow(longPath);
  Click(*fits, {"Change", "OK"});
  EXPECT_EQ(std::string(presetsFolder), longPath);

  DialogAnswerer answerer({{"Presets Path", 0}});
  auto window = MakeWindow(longPath + "q");
  Click(*window, {"Change", "OK"});
  answerer.Done();
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_NE(answerer.Seen()[0].message.find("too long"), std::string::npos);
  EXPECT_EQ(std::string(presetsFolder), longPath);
}

TEST_F(PreferencesTest, ReinitializeIsOfferedOnlyAfterAFrameFailed) {
  const struct {
    int32_t status;
    bool offered;
  } cases[] = {{-1, false}, {0, false},    {12, false},   {999, false},  {1000, true},
               {1004, true}, {1999, true}, {2000, false}, {3000, false}};
  for (const auto& c : cases) {
    renderer_.gpu.status = c.status;
    LVPreferences window(editor_.get());
    EXPECT_EQ(window.reinitializeBox != nullptr, c.offered) << c.status;
  }
}

// OK starts the GPU again when "Reinitialize GPU" is ticked, and drops a
// self-test verdict when checking is (turned) off; the test does not run.
TEST_F(PreferencesTest, TheGpuStartsAgainAfterAFailureOnOk) {
  const struct {
    int32_t status;
    uint8_t selfTest;
    const char* ticked;
  } cases[] = {{1002, 0, "Reinitialize GPU"}, {2000, 1, "Check for GPU render errors"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    ReleaseGpu(&renderer_);
    renderer_.gpu.status = c.status;
    renderer_.gpu.selfTest = c.selfTest;
    auto window = MakeWindow();
    Click(*window, {c.ticked, "OK"});
    EXPECT_EQ(renderer_.gpu.selfTest, 0);
    EXPECT_EQ(renderer_.gpu.status, 0);
    EXPECT_EQ(renderer_.gpu.contextOpen, 1);
  }
}

TEST_F(PreferencesTest, ResetWindowsRestoresTheLayoutOnOk) {
  editor_->panels[3]->Show(false);
  auto cancelled = MakeWindow();
  Click(*cancelled, {"Reset windows", "CANCEL"});
  EXPECT_FALSE(editor_->panels[3]->shown);
  auto window = MakeWindow();
  Click(*window, {"Reset windows", "OK"});
  EXPECT_TRUE(editor_->panels[3]->shown);
}

TEST_F(PreferencesTest, MatchesItsGoldenPicture) {
  renderer_.gpu.status = 1001;  // with "Reinitialize GPU"
  auto window = MakeWindow();
  TWBitmap shot;
  RenderWindowBitmap(window.get(), shot);
  ASSERT_TRUE(shot);
  EXPECT_EQ(int(shot->GetWidth()), 400);
  EXPECT_EQ(int(shot->GetHeight()), 310);
  // Texts: the path's caption and value, and the check boxes' and buttons'
  // labels (their boxes stay).
  ExpectMaskedMatchesGolden(*shot, "preferences.png",
                            {{20, 18, 80, 16}, {20, 35, 370, 40}, {38, 80, 192, 168}});
}

}  // namespace
