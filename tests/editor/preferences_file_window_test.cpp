// The preferences file as editor windows read and write it, in a data
// folder of the test's own whose name lies outside any ANSI code page: what
// one window leaves is what the next one opens with, a file it cannot use
// in part leaves that part at its default, every close writes the file, and
// global set-up's reading reaches the renderer and the presets folder.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "../installer/scratch_folder.h"
#include "editor/1_core/editor_settings.h"
#include "editor/1_core/preferences_file.h"
#include "editor/1_core/window_geometry.h"
#include "editor/4_panels/docking.h"
#include "editor/4_panels/panel_contents.h"
#include "editor_fixture.h"
#include "engine/render/renderer.h"
#include "fxhost/dialog_closer.h"
#include "tree_shape.h"
#include "twsdk/ui/core/file_system.h"
#include "twsdk/ui/core/paths.h"

using namespace wintk_test;

namespace {

class PreferencesFileTest : public editor_test::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    folder_ = scratch_.root().u8string() + "/Tarnwell \xc3\xa4\xce\xa9\xe6\x97\xa5";
    std::filesystem::create_directories(std::filesystem::u8path(folder_));
    SetPreferencesFolder(folder_);
    std::memcpy(savedFolder_, presetsFolder, sizeof savedFolder_);
    savedAnimation_ = PrefShowAnimation;
    savedPicker_ = PrefUseHostColorPicker;
  }
  void TearDown() override {
    SetPreferencesFolder("");
    std::memcpy(presetsFolder, savedFolder_, sizeof savedFolder_);
    PrefShowAnimation = savedAnimation_;
    PrefUseHostColorPicker = savedPicker_;
    EditorFixture::TearDown();
  }
  std::filesystem::path File() const { return std::filesystem::u8path(folder_ + "/LumivanePref.dat"); }
  void WriteFile(const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(WritePreferencesFile(twsdk::ui::native_file_system(), PreferencesFilePath(), bytes));
  }
  static std::string Shape(const DadovaInterface& editor) {
    return TreeShape(editor.panelManager->tree.root,
                     [](DockLeaf* leaf) { return static_cast<LVPanel*>(leaf)->title; });
  }
  // Whether the window's middle is near its parent's middle, as centring
  // puts it (centring goes by the client size, so the frame shifts it a little).
  bool Centred(const DadovaInterface& editor) {
    RECT window{}, host{};
    GetWindowRect(editor.hwnd, &window);
    GetWindowRect(hostWindow_, &host);
    return std::abs((window.left + window.right) - (host.left + host.right)) / 2 <= 40 &&
           std::abs((window.top + window.bottom) - (host.top + host.bottom)) / 2 <= 40;
  }

  lv_test::ScratchFolder scratch_;
  std::string folder_;
  char savedFolder_[kPresetsFolderBytes];
  bool savedAnimation_ = true;
  bool savedPicker_ = false;
};

}  // namespace

TEST_F(PreferencesFileTest, WhatOneWindowWritesTheNextOpensWith) {
  {
    auto first = MakeEditor();
    EXPECT_TRUE(Centred(*first)) << "without a file the window is centred on its parent";
    EXPECT_EQ(Shape(*first), "((Preview/Stack)|(Editor/Browser))");
    // Geometry as the timer stores it, a tree of another shape, a hidden
    // panel, sizes, the browser's category and the global preferences.
    first->windowPosition = {GeometryToStored(60, first->dpiX), GeometryToStored(40, first->dpiY)};
    first->windowSize = {GeometryToStored(1100, first->dpiX), GeometryToStored(780, first->dpiY)};
    StoredLayout layout;
    const uint8_t tree[kLayoutTreeBytes] = {0xFF, 1, 0xFF, 2, 0xFF, 3, 4, 3, 0, 2};
    ASSERT_TRUE(ReadLayoutTree(tree, sizeof tree, &layout));
    first->panelManager->DeleteTree(nullptr);
    BuildLayoutTree(&first->panelManager->tree, layout,
                    {first->panels[0], first->panels[1], first->panels[2], first->panels[3]});
    first->panels[kPanelBrowser - 1]->Show(false);
    first->browserWindow->ShowCategory(3);
    PrefShowAnimation = false;
    PrefUseHostColorPicker = true;
    std::strcpy(presetsFolder, "Z:\\Presets \xc3\xa4");
    ASSERT_TRUE(first->LoadSavePreferences(true, false));
  }
  EXPECT_EQ(std::filesystem::file_size(File()), kPreferencesFileBytes);

  PrefShowAnimation = true;
  PrefUseHostColorPicker = false;
  presetsFolder[0] = 0;
  auto second = MakeEditor();
  EXPECT_STREQ(presetsFolder, "Z:\\Presets \xc3\xa4");
  EXPECT_FALSE(PrefShowAnimation);
  EXPECT_TRUE(PrefUseHostColorPicker);
  EXPECT_EQ(second->GetPosition(), (TWPoint{60, 40}));
  EXPECT_EQ(second->GetClientSize(), (TWSize{1100, 780}));
  EXPECT_EQ(Shape(*second), "(((Editor|Browser)/Stack)|Preview)");
  EXPECT_FALSE(second->panels[kPanelBrowser - 1]->IsShown());
  EXPECT_TRUE(second->panels[kPanelPreview - 1]->IsShown());
  EXPECT_EQ(second->browserCategory, 3);
  EXPECT_EQ(second->browserWindow->category, 3) << "the browser opens with the stored category";
}

TEST_F(PreferencesFileTest, UnusableRecordsLeaveTheirDefaults) {
  StoredPreferences values;
  values.windowPosition = DockPoint{-30000, -30000};  // on no screen
  values.browserCategory = 2;
  std::array<uint8_t, kLayoutTreeBytes> fiftyFF;
  fiftyFF.fill(0xFF);
  std::vector<uint8_t> bytes = EncodePreferences(values, fiftyFF);
  WriteFile(bytes);
  auto editor = MakeEditor();
  EXPECT_EQ(Shape(*editor), "((Preview/Stack)|(Editor/Browser))");
  EXPECT_TRUE(Centred(*editor)) << "a window no screen shows is centred";
  for (LVPanel* panel : editor->panels) EXPECT_TRUE(panel->IsShown()) << panel->title;

  // A file that is no preferences file: read fails, and the window is
  // centred; the file is not touched by reading.
  bytes[0] ^= 0xFF;
  WriteFile(bytes);
  EXPECT_FALSE(editor->LoadSavePreferences(false, false));
  EXPECT_EQ(lv_test::read_bytes(File()), bytes);
}

TEST_F(PreferencesFileTest, AFileWithoutGeometryLeavesTheWindowWhereItWasBuilt) {
  WriteFile({0x4B, 0xA2, 0x3D, 0xF8, 0, 0, 1, 0, 0});
  auto editor = MakeEditor();
  EXPECT_EQ(editor->GetPosition(), (TWPoint{0, 0})) << "read, so not centred";
  EXPECT_EQ(editor->GetClientSize(), (TWSize{1010, 730}));
}

TEST_F(PreferencesFileTest, EveryCloseWritesTheFileWhateverTheAnswer) {
  for (const wchar_t* button : {L"OK", L"Cancel"}) {
    const bool ok = std::wstring(button) == L"OK";
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    std::filesystem::remove(File());
    fxhost::DialogCloser press(L"Lumivane Options", button);
    fxhost::DialogCloser confirm(L"Confirm", L"YES (CANCEL)");
    Watchdog watchdog("RunFlareEditor", 20);
    EditorSession session;
    session.parent = parent_.get();
    session.document = &flare_;
    EXPECT_EQ(RunFlareEditor(session), ok ? 0 : 1);
    EXPECT_EQ(std::filesystem::file_size(File()), kPreferencesFileBytes);
  }
}

// Global set-up's reading: the renderer's switches and the presets folder,
// and nothing of a window's.
TEST_F(PreferencesFileTest, SetUpReadsTheRenderersSwitchesAndThePresetsFolder) {
  StoredPreferences values;
  values.gpuSelfTest = false;
  values.gpuDisabled = true;
  values.showAnimation = false;
  values.presetsFolder = "Y:\\Lumivane \xe6\x97\xa5";
  WriteFile(EncodePreferences(values, {}));
  SetPreferencesFolder("");
  PrefShowAnimation = true;

  FlareRenderer renderer;
  renderer.gpu.selfTest = 1;
  renderer.gpu.disabled = 0;
  EXPECT_TRUE(ReadGlobalPreferences(folder_.c_str(), &renderer));
  EXPECT_EQ(renderer.gpu.selfTest, 0);
  EXPECT_EQ(renderer.gpu.disabled, 1);
  EXPECT_STREQ(presetsFolder, "Y:\\Lumivane \xe6\x97\xa5");
  EXPECT_TRUE(PrefShowAnimation) << "an editor preference is read by editor windows only";
  EXPECT_EQ(PreferencesFilePath(), twsdk::ui::utf8_to_wide(folder_ + "/LumivanePref.dat"))
      << "editor windows read and write the same file";

  // No file: nothing changes.
  std::filesystem::remove(File());
  renderer.gpu.disabled = 0;
  EXPECT_FALSE(ReadGlobalPreferences(folder_.c_str(), &renderer));
  EXPECT_EQ(renderer.gpu.disabled, 0);
}
