// Global set-up and set-down, with the renderer, splash and preferences
// hooks recorded instead of run.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/1_core/editor_api.h"
#include "editor/1_core/editor_settings.h"
#include "fxhost/sim_host.h"
#include "gl_context.h"
#include "host/host_globals.h"
#include "host/text_search.h"
#include "recording_editor.h"
#include "recording_seams.h"
#include "twsdk/ui/platform/files.h"

extern "C" PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                 PF_LayerDef* output, void* extra);

namespace {

class GlobalSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seams = SeamLog{};
    DadovAetupImage = nullptr;
    presetsFolder[0] = 0;  // as a fresh process has it
    host.Attach(&EntryPointFunc);
  }
  void TearDown() override {
    for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << "host check: " << c;
  }
  fxhost::SimHost host;
};

}  // namespace

TEST_F(GlobalSetupTest, SetUpWritesTheIdentityRegistersAndStartsTheRenderer) {
  host.out_data().out_flags = PF_OutFlag_I_EXPAND_BUFFER;  // what the host passed stays
  host.out_data().out_flags2 = PF_OutFlag2_I_AM_THREADSAFE;
  // Values no display has, so only set-up's reading can replace them.
  ScreenDpiX = ScreenDpiY = -1;
  ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(host.out_data().my_version, 0x986A8u);
  EXPECT_EQ(host.out_data().out_flags, 0x06008406 | PF_OutFlag_I_EXPAND_BUFFER);
  EXPECT_EQ(host.out_data().out_flags2, 0x1800140F | PF_OutFlag2_I_AM_THREADSAFE);

  EXPECT_EQ(host.suite_state().registrations, 1);
  EXPECT_EQ(host.suite_state().registered_name, "Lumivane");
  EXPECT_EQ(AegpPluginId, host.suite_state().plugin_id);
  EXPECT_EQ(HostMainWindow, host.main_window());
  HDC dc = GetDC(host.main_window());
  EXPECT_EQ(ScreenDpiX, GetDeviceCaps(dc, LOGPIXELSX));
  EXPECT_EQ(ScreenDpiY, GetDeviceCaps(dc, LOGPIXELSY));
  ReleaseDC(host.main_window(), dc);
  EXPECT_FALSE(HostIsRenderEngine);

  EXPECT_EQ(g_seams.splashes_shown, 1);
  EXPECT_EQ(g_seams.splashes_closed, 1);
  EXPECT_EQ(g_seams.host_window, static_cast<void*>(host.main_window()));
  EXPECT_EQ(g_seams.renderer_starts, 1);
  EXPECT_EQ(g_seams.start_data_folder, DataFolder);
  // The editor keeps its presets in the data folder until the preferences
  // name another folder.
  ASSERT_FALSE(DataFolder.empty());
  EXPECT_EQ(std::string(presetsFolder), DataFolder + "\\Lumivane Presets");

  // A second set-up keeps the renderer it has.
  ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(g_seams.renderer_starts, 1);
  EXPECT_EQ(g_seams.splashes_shown, 2);

  EXPECT_EQ(host.Call(PF_Cmd_GLOBAL_SETDOWN), PF_Err_NONE);
  EXPECT_EQ(g_seams.renderer_stops, 1);
}

// Starting the renderer makes its own context current; the host's is
// current again when set-up returns, on success and on failure alike.
TEST_F(GlobalSetupTest, SetUpThatSwitchesTheOpenGlContextGivesTheHostsBack) {
  GlContext hosts, renderers;
  ASSERT_TRUE(hosts.rc && renderers.rc);
  g_seams.switch_dc = renderers.dc;
  g_seams.switch_context = renderers.rc;
  for (PF_Err start : {PF_Err_NONE, PF_Err_OUT_OF_MEMORY}) {
    SCOPED_TRACE(start);
    g_seams.renderer_exists = false;
    g_seams.start_result = start;
    ASSERT_TRUE(wglMakeCurrent(hosts.dc, hosts.rc));
    EXPECT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), start);
    EXPECT_EQ(g_seams.renderer_starts, start ? 2 : 1) << "the renderer's start did not run";
    EXPECT_EQ(wglGetCurrentContext(), hosts.rc);
    EXPECT_EQ(wglGetCurrentDC(), hosts.dc);
  }
  wglMakeCurrent(nullptr, nullptr);
}

// The presets folder the preferences named (read while the renderer
// starts) is the editor's; only without one does the data folder's default
// apply, also on a later set-up.
TEST_F(GlobalSetupTest, APresetsFolderFromThePreferencesStays) {
  g_seams.renderer_exists = true;  // started by an earlier set-up, which read the file
  std::strcpy(presetsFolder, "E:\\Presets");
  ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_STREQ(presetsFolder, "E:\\Presets");
}

TEST_F(GlobalSetupTest, ARenderNodeGetsNoSplash) {
  host.suite_state().render_engine = true;
  ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_TRUE(HostIsRenderEngine);
  EXPECT_EQ(g_seams.splashes_shown, 0);
  EXPECT_EQ(g_seams.renderer_starts, 1);
  EXPECT_EQ(host.out_data().my_version, 0x986A8u);
}

TEST_F(GlobalSetupTest, RefusedRegistrationStopsSetUpAtOnce) {
  host.suite_state().register_result = 0x1234;
  EXPECT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), 0x1234);
  EXPECT_EQ(g_seams.splashes_shown, 0);
  EXPECT_EQ(g_seams.renderer_starts, 0);
}

TEST_F(GlobalSetupTest, ARendererThatCannotStartFailsSetUpAndClosesTheSplash) {
  g_seams.start_result = PF_Err_OUT_OF_MEMORY;
  EXPECT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(g_seams.splashes_shown, 1);
  EXPECT_EQ(g_seams.splashes_closed, 1);
}

TEST_F(GlobalSetupTest, AHostWithoutTheSuitesIsRefused) {
  for (const char* suite : {kAEGPUtilitySuite, kPFAppSuite}) {
    SCOPED_TRACE(suite);
    fxhost::SimHost bare;
    bare.Attach(&EntryPointFunc);
    bare.WithdrawSuite(suite, std::string(suite) == kPFAppSuite ? kPFAppSuiteVersion : kAEGPUtilitySuiteVersion);
    EXPECT_NE(bare.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
    EXPECT_TRUE(bare.TakeComplaints().empty());
  }
}

TEST_F(GlobalSetupTest, SetDownReleasesTheButtonPictureAndCopesWithNoRenderer) {
  EXPECT_EQ(host.Call(PF_Cmd_GLOBAL_SETDOWN), PF_Err_NONE);
  EXPECT_EQ(host.suite_state().released_drawbot_objects, 0);

  // The button's first draw makes the picture.
  PF_EventExtra draw;
  ASSERT_EQ(fxhost::SendControlEvent(host, PF_Event_DRAW, 1, PF_Rect{0, 0, 102, 20}, &draw), PF_Err_NONE);
  ASSERT_NE(DadovAetupImage, nullptr);
  EXPECT_EQ(host.Call(PF_Cmd_GLOBAL_SETDOWN), PF_Err_NONE);
  EXPECT_EQ(host.suite_state().released_drawbot_objects, 1);
  EXPECT_EQ(DadovAetupImage, nullptr);
}

TEST(DataFolder, IsTheDocumentsFolderJoinedWithTheProductFolders) {
  EXPECT_EQ(DataFolderIn(L"C:\\Users\\u\\Documents"), "C:\\Users\\u\\Documents\\Tarnwell\\Lumivane");
  EXPECT_EQ(DataFolderIn(L"C:\\Users\\u\\Documents\\"), "C:\\Users\\u\\Documents\\Tarnwell\\Lumivane");
  EXPECT_EQ(DataFolderIn(L"D:\\Dokumente \u00e4"), "D:\\Dokumente \xc3\xa4\\Tarnwell\\Lumivane");
  // Without a Documents folder there is no data folder, rather than one
  // relative to whatever the host's current folder is.
  EXPECT_EQ(DataFolderIn(L""), "");
  // The default presets folder has one spelling, backslashes throughout,
  // whether set-up or the preferences window's Reset makes it.
  EXPECT_EQ(PresetsFolderIn(DataFolderIn(L"C:\\Users\\u\\Documents")),
            "C:\\Users\\u\\Documents\\Tarnwell\\Lumivane\\Lumivane Presets");
}

TEST_F(GlobalSetupTest, SetUpUsesTheUsersDocumentsFolder) {
  ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(DataFolder, DataFolderIn(twsdk::ui::documents_folder()));
  EXPECT_FALSE(DataFolder.empty());
}

TEST(FindNoCase, FindsAsciiLettersInAnyCase) {
  const char* text = "Lens Flare.PNG";
  struct Case {
    const char* pattern;
    const char* found;  // the rest of text from the match, or null
  } cases[] = {
      {"", "Lens Flare.PNG"},
      {".png", ".PNG"},
      {"LENS", "Lens Flare.PNG"},
      {"flare", "Flare.PNG"},
      {"Flare.PNG!", nullptr},  // longer than what is left
      {".lvp", nullptr},
      {"\xc3\xa4", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const char* found = FindNoCase(text, c.pattern);
    if (c.found)
      EXPECT_STREQ(found, c.found);
    else
      EXPECT_EQ(found, nullptr);
  }
  EXPECT_EQ(FindNoCase("\xc3\xa4", "\xc3\x84"), nullptr) << "only ASCII letters fold";
  EXPECT_EQ(FindNoCase(nullptr, "a"), nullptr);
  EXPECT_EQ(FindNoCase("", "a"), nullptr);
}

// The About command shows the editor's About window over the host's main
// window and always answers 0.
TEST_F(GlobalSetupTest, AboutShowsTheAboutWindowOverTheHostsWindow) {
  g_editor = EditorScript{};
  EXPECT_EQ(host.Call(PF_Cmd_ABOUT), PF_Err_NONE);
  EXPECT_EQ(g_editor.about_runs, 1);
  EXPECT_EQ(g_editor.about_host_window, host.main_window());
}
