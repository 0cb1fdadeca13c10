// Global set-up's start of the renderer reads the preferences file of the
// data folder first: its GPU switches decide how the renderer starts, and
// its presets folder is the editor's.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "../installer/scratch_folder.h"
#include "editor/1_core/editor_settings.h"
#include "editor/1_core/preferences_file.h"
#include "engine/render/renderer.h"
#include "fxhost/sim_host.h"
#include "host/global_setup_seams.h"
#include "host/renderer_instance.h"
#include "twsdk/ui/core/file_system.h"

TEST(PreferencesAtSetUp, TheRendererStartsWithTheFilesSwitches) {
  lv_test::ScratchFolder scratch;
  // The folder name carries a non-ASCII UTF-8 character, so the paths have to go through u8path
  // and UTF-8 strings from end to end.
  const std::string dataFolder = scratch.root().u8string() + "\\Lumivane \xc3\xa4";
  std::filesystem::create_directories(std::filesystem::u8path(dataFolder));
  SetPreferencesFolder(dataFolder);
  StoredPreferences values;
  values.gpuDisabled = true;
  values.gpuSelfTest = false;
  values.presetsFolder = dataFolder + "\\Elsewhere";
  ASSERT_TRUE(WritePreferencesFile(twsdk::ui::native_file_system(), PreferencesFilePath(),
                                   EncodePreferences(values, {})));
  // The preferences folder is cleared again, so StartRenderer has to find the file from the
  // dataFolder it is passed.
  SetPreferencesFolder("");
  // presetsFolder is global state. It is saved and blanked so the later string check proves that
  // StartRenderer filled it from the file; it is restored at the end.
  char saved[kPresetsFolderBytes];
  std::memcpy(saved, presetsFolder, sizeof saved);
  presetsFolder[0] = 0;

  fxhost::SimHost host;
  ASSERT_FALSE(RendererExists());
  // No renderer may exist beforehand, so the switches checked next come from this start alone.
  EXPECT_EQ(StartRenderer(&host.in_data(), dataFolder), PF_Err_NONE);
  ASSERT_NE(TheRenderer(), nullptr);
  EXPECT_EQ(TheRenderer()->gpu.disabled, 1);
  EXPECT_EQ(TheRenderer()->gpu.status, kGpuSwitchedOff) << "the GPU switched off draws on the CPU from the start";
  EXPECT_STREQ(presetsFolder, (dataFolder + "\\Elsewhere").c_str());
  EXPECT_EQ(StopRenderer(&host.in_data()), PF_Err_NONE);
  std::memcpy(presetsFolder, saved, sizeof saved);
}
