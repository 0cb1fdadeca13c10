#include "editor/editor_settings.h"

#include <cstring>

#include "editor/editor_api.h"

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
