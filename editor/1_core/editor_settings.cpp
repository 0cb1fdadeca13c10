#include "editor/1_core/editor_settings.h"

#include <cstring>

#include "editor/1_core/editor_api.h"
#include "twsdk/ui/core/paths.h"

char presetsFolder[kPresetsFolderBytes] = "";
bool PrefDefaultBlendScreen = false;
bool PrefShowAnimation = true;
bool PrefUseHostColorPicker = false;

void SetDefaultPresetsFolder(const char* utf8) {
  if (!utf8) return;
  // A path that does not fit with its terminating zero is refused whole: a
  // cut path would name another folder.
  const size_t length = strnlen(utf8, kPresetsFolderBytes);
  if (length >= kPresetsFolderBytes) return;
  std::memcpy(presetsFolder, utf8, length + 1);
}

bool HasPresetsFolder() { return presetsFolder[0] != 0; }

std::string DataFolderIn(const std::wstring& documents) {
  if (documents.empty()) return std::string();
  using namespace twsdk::ui;
  return wide_to_utf8(join_path(documents, utf8_to_wide("Tarnwell/Lumivane")));
}

std::string PresetsFolderIn(const std::string& dataFolder) {
  using namespace twsdk::ui;
  return wide_to_utf8(join_path(utf8_to_wide(dataFolder), utf8_to_wide("Lumivane Presets")));
}
