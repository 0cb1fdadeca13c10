// The editor opened from the "Flare Setup" button of the real plug-in, its
// window closed through its own commands as a user's OK or Cancel would:
// the flare goes back into the effect as one undoable change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/1_core/preferences_file.h"
#include "effect_fixture.h"
#include "fxhost/dialog_closer.h"
#include "host/effect_params.h"
#include "options_flare.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

class EditorWindowTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    if (HasFatalFailure()) return;
    host.comp().Reset(160, 90);
    ASSERT_EQ(host.ApplyEffect(), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
  }
  PF_Handle Options() { return Param(kIdOptions).u.arb_d.value; }
};

}  // namespace

TEST_F(EditorWindowTest, OkKeepsTheEditedFlareAndCancelOnlyEndsTheTriggerPreview) {
  const PF_Rect frame{10, 10, 112, 30};
  // Pressed as the user presses them; a cancel is confirmed.
  struct Case {
    const wchar_t* button;
    int trigger_after;
  } cases[] = {{L"OK", 1}, {L"Cancel", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger_after);
    SetOptionsFirstTrigger(Options(), 1);
    const size_t elements = OptionsElementCount(Options());
    const size_t undo_before = host.ui_services().undo.size();
    PF_Handle before = Options();
    fxhost::DialogCloser closer(L"Lumivane Options", c.button);
    fxhost::DialogCloser confirm(L"Confirm", L"YES (CANCEL)");
    const fxhost::PressOutcome press = fxhost::PressControl(host, IndexOf(kIdFlareSetup), frame);
    EXPECT_EQ(press.release, PF_Err_NONE);
    EXPECT_EQ(closer.closed().size(), 1u) << "the editor window showed once";
    EXPECT_EQ(host.ui_services().undo.size(), undo_before + 1);
    EXPECT_NE(Options(), before);
    EXPECT_EQ(OptionsElementCount(Options()), elements);
    EXPECT_EQ(OptionsFirstTrigger(Options()), c.trigger_after);
    EXPECT_TRUE(IsWindowEnabled(host.main_window()));
  }
}

// The user's files as the host prepares them reach the plug-in: the
// preferences file in the host's own Documents folder sets the renderer's
// two switches and the presets folder at global set-up, and the editor
// writes what the plug-in then holds back into the same file. Without a
// presets folder the plug-in's default lies in that Documents folder's
// data folder, spelled with backslashes throughout.
TEST(UserFiles, ThePreferencesOfTheHostsDocumentsFolderReachThePluginAndComeBack) {
  namespace fs = std::filesystem;
  const fs::path presets = fs::temp_directory_path() / ("lv-user-presets-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(presets);
  struct Case {
    bool self_test, disabled, own_presets;
  } cases[] = {{false, false, false}, {true, true, true}};  // the process's first plug-in without a folder
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own_presets ? "own presets, both switches on" : "defaults");
    fxhost::SimHost host;
    host.user_files().gpu_self_test = c.self_test;
    host.user_files().gpu_disabled = c.disabled;
    if (c.own_presets) host.user_files().presets_folder = presets.u8string();
    std::string error;
    ASSERT_TRUE(host.Load(fxhost::ExecutableFolder() + L"\\Lumivane.aex", &error)) << error;
    ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
    host.comp().Reset(160, 90);
    ASSERT_EQ(host.ApplyEffect(), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
    PF_ParamIndex button = 0;
    for (size_t i = 1; i < host.params().size(); ++i)
      if (host.params()[i]->def.uu.id == kIdFlareSetup) button = PF_ParamIndex(i);
    {
      fxhost::DialogCloser ok(L"Lumivane Options", L"OK");
      EXPECT_EQ(fxhost::PressControl(host, button, PF_Rect{10, 10, 112, 30}).release, PF_Err_NONE);
      EXPECT_EQ(ok.closed().size(), 1u);
    }
    const fs::path file = fs::path(host.documents()->DataFolder()) / "LumivanePref.dat";
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StoredPreferences stored;
    ASSERT_TRUE(DecodePreferences(bytes.data(), bytes.size(), true, &stored));
    EXPECT_EQ(stored.gpuSelfTest, c.self_test);
    EXPECT_EQ(stored.gpuDisabled, c.disabled);
    const std::string data_folder = twsdk::ui::to_utf8(host.documents()->DataFolder());
    EXPECT_EQ(stored.presetsFolder, c.own_presets ? presets.u8string() : data_folder + "\\Lumivane Presets");
    host.Call(PF_Cmd_SEQUENCE_SETDOWN);
    host.ClearParams();
    host.Call(PF_Cmd_GLOBAL_SETDOWN);
    for (const std::string& complaint : host.TakeComplaints()) ADD_FAILURE() << complaint;
  }
  std::error_code ec;
  fs::remove_all(presets, ec);
}
