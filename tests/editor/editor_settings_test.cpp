// The process-wide editor settings and the presets folder's default.
#include <gtest/gtest.h>

#include <string>

#include "editor/1_core/editor_api.h"
#include "editor/1_core/editor_settings.h"

TEST(EditorSettings, PresetsFolderTakesAPathThatFitsAndRefusesOneThatDoesNot) {
  const std::string saved = presetsFolder;
  EXPECT_FALSE(PrefDefaultBlendScreen);
  SetDefaultPresetsFolder("C:/Users/Ana/Documents/Tarnwell/Lumivane/Lumivane Presets");
  EXPECT_STREQ(presetsFolder, "C:/Users/Ana/Documents/Tarnwell/Lumivane/Lumivane Presets");

  // 511 bytes and the terminating zero fill the buffer exactly.
  const std::string longest(kPresetsFolderBytes - 1, 'a');
  SetDefaultPresetsFolder(longest.c_str());
  EXPECT_EQ(presetsFolder, longest);
  // One more would not fit: a cut path would name another folder.
  const std::string tooLong(kPresetsFolderBytes, 'b');
  SetDefaultPresetsFolder(tooLong.c_str());
  EXPECT_EQ(presetsFolder, longest);
  SetDefaultPresetsFolder(nullptr);
  EXPECT_EQ(presetsFolder, longest);

  SetDefaultPresetsFolder(saved.c_str());
}
