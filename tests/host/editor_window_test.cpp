// The editor opened from the "Flare Setup" button of the real plug-in, its
// window closed through its own commands as a user's OK or Cancel would:
// the flare goes back into the effect as one undoable change.
#include <gtest/gtest.h>

#include <chrono>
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
#include "refused_registry_override.h"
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

namespace {

namespace fs = std::filesystem;

std::wstring PluginFile() {
  return fxhost::ExecutableFolder() + L"\\Lumivane.aex";
}

// Sets the plug-in up, opens the editor from the "Flare Setup" button and
// closes it with OK, which writes the preferences file back, and sets it
// down again.
void OpenAndCloseTheEditor(fxhost::SimHost& host) {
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
  host.Call(PF_Cmd_SEQUENCE_SETDOWN);
  host.ClearParams();
  host.Call(PF_Cmd_GLOBAL_SETDOWN);
  for (const std::string& complaint : host.TakeComplaints()) ADD_FAILURE() << complaint;
}

bool ReadPreferences(const fs::path& data_folder, StoredPreferences* stored) {
  std::ifstream in(data_folder / "LumivanePref.dat", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodePreferences(bytes.data(), bytes.size(), true, stored);
}

// A folder under the temporary folder, removed with everything in it.
struct TempFolder {
  // `name` is UTF-8.
  explicit TempFolder(const std::string& name)
      : path(fs::temp_directory_path() / fs::u8path(name + "-" + std::to_string(GetCurrentProcessId()))) {
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

}  // namespace

// The user's files as the host prepares them reach the plug-in: the
// preferences file in the host's own Documents folder sets the renderer's
// two switches and the presets folder at global set-up, and the editor
// writes what the plug-in then holds back into the same file. Without a
// presets folder the plug-in's default lies in that Documents folder's
// data folder, spelled with backslashes throughout.
TEST(UserFiles, ThePreferencesOfTheHostsDocumentsFolderReachThePluginAndComeBack) {
  const TempFolder presets("lv-user-presets");
  struct Case {
    bool self_test, disabled, own_presets;
  } cases[] = {{false, false, false}, {true, true, true}};  // the process's first plug-in without a folder
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own_presets ? "own presets, both switches on" : "defaults");
    fxhost::SimHost host;
    host.user_files().gpu_self_test = c.self_test;
    host.user_files().gpu_disabled = c.disabled;
    if (c.own_presets) host.user_files().presets_folder = presets.path.u8string();
    std::string error;
    ASSERT_TRUE(host.Load(PluginFile(), &error)) << error;
    OpenAndCloseTheEditor(host);
    StoredPreferences stored;
    ASSERT_TRUE(ReadPreferences(host.documents()->DataFolder(), &stored));
    EXPECT_EQ(stored.gpuSelfTest, c.self_test);
    EXPECT_EQ(stored.gpuDisabled, c.disabled);
    const std::string data_folder = twsdk::ui::to_utf8(host.documents()->DataFolder());
    EXPECT_EQ(stored.presetsFolder, c.own_presets ? presets.path.u8string() : data_folder + "\\Lumivane Presets");
  }
}

// A user's own data folder is the plug-in's, as on that user's machine: it
// reads the user's preferences file (their presets folder, the GPU switched
// off) and writes it back, and the host writes nothing there, neither
// preferences of its own nor stock assets. A folder not laid out as a
// user's is refused before the plug-in is loaded. The user's account name
// is not ASCII, as many are: the paths inside their Documents are not either.
TEST(UserFiles, AUsersDataFolderIsThePluginsAndTheHostLeavesItAsItIs) {
  const TempFolder user("lv-user-Jos\xc3\xa9-M\xc3\xbcller-\xe5\xb1\xb1\xe7\x94\xb0");
  const fs::path data = user.path / "Tarnwell" / "Lumivane";
  const fs::path presets = user.path / fs::u8path("their presets \xe6\x97\xa5\xe6\x9c\xac");
  fs::create_directories(data);
  fs::create_directories(presets);
  StoredPreferences theirs;
  theirs.gpuSelfTest = true;  // fxhost's own preferences would say false
  theirs.gpuDisabled = true;
  theirs.presetsFolder = presets.u8string();
  const std::vector<uint8_t> bytes = EncodePreferences(theirs, {});
  std::ofstream(data / "LumivanePref.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  const auto written = fs::last_write_time(data / "LumivanePref.dat") - std::chrono::hours(1);
  fs::last_write_time(data / "LumivanePref.dat", written);
  {
    fxhost::SimHost host;
    host.user_files().data_folder = data.wstring();
    host.user_files().stock_assets = fxhost::StockAssetsBesideProgram();  // not for a user's folder
    std::string error;
    ASSERT_TRUE(host.Load(PluginFile(), &error)) << error;
    EXPECT_EQ(fs::path(host.documents()->DataFolder()), data);
    OpenAndCloseTheEditor(host);
  }
  StoredPreferences stored;
  ASSERT_TRUE(ReadPreferences(data, &stored));
  EXPECT_EQ(stored.gpuDisabled, true);
  EXPECT_EQ(stored.gpuSelfTest, true);
  EXPECT_EQ(stored.presetsFolder, presets.u8string());
  EXPECT_GT(fs::last_write_time(data / "LumivanePref.dat"), written) << "the plug-in wrote its preferences back";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(data)) names.push_back(entry.path().filename().u8string());
  EXPECT_EQ(names, std::vector<std::string>{"LumivanePref.dat"});

  for (const fs::path& folder : {user.path / "Lumivane", user.path / "missing" / "Tarnwell" / "Lumivane"}) {
    fxhost::SimHost host;
    host.user_files().data_folder = folder.wstring();
    std::string error;
    EXPECT_FALSE(host.Load(PluginFile(), &error)) << folder;
    EXPECT_NE(error.find("data folder"), std::string::npos) << error;
    EXPECT_FALSE(host.loaded());
  }
}

// The host's own Documents folder is what keeps a run off the user's: when
// the registry cannot be redirected to it, the load fails with the reason,
// and global set-up, when the plug-in asks for the folder, is not sent.
TEST(UserFiles, WithoutTheDocumentsRedirectThePluginIsNotRunOnTheRealDocuments) {
  {
    RefusedRegistryOverride refused;
    fxhost::SimHost host;
    std::string error;
    EXPECT_FALSE(host.Load(PluginFile(), &error));
    EXPECT_NE(error.find("Documents folder"), std::string::npos) << error;
    EXPECT_NE(error.find("registry"), std::string::npos) << error;
    EXPECT_FALSE(host.loaded());
  }
  fxhost::SimHost host;
  std::string error;
  ASSERT_TRUE(host.Load(PluginFile(), &error)) << error;
  {
    RefusedRegistryOverride refused;
    EXPECT_NE(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  }
  const std::vector<std::string> complaints = host.TakeComplaints();
  ASSERT_EQ(complaints.size(), 1u);
  EXPECT_NE(complaints[0].find("Documents folder could not be redirected"), std::string::npos) << complaints[0];
  EXPECT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  host.Call(PF_Cmd_GLOBAL_SETDOWN);
}
