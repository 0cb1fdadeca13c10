// Reading the preferences file from disk, apart from the editor window's
// code: global set-up reads it before any window exists, and programs that
// bring their own editor (the host layer's tests) still link this.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/1_core/editor_api.h"
#include "editor/1_core/preferences_file.h"
#include "editor/6_window/dadova_interface.h"
#include "engine/render/renderer.h"
#include "twsdk/ui/platform/files.h"

bool DadovaInterface::ReadPreferencesFile(bool globalsOnly, StoredPreferences* stored) {
  *stored = StoredPreferences{};
  const std::wstring path = PreferencesFilePath();
  if (path.empty()) return false;
  // Opened by its UTF-16 path: a data folder outside the ANSI code page
  // still works. Copied out at once so the file is held only briefly.
  std::vector<uint8_t> bytes;
  {
    twsdk::ui::mapped_file file(path, 0);
    if (!file.opened) return false;
    if (file.data)
      bytes.assign(file.data, file.data + std::min<uint64_t>(file.size, kPreferencesReadLimit));
  }
  return DecodePreferences(bytes.data(), bytes.size(), globalsOnly, stored);
}

bool ReadGlobalPreferences(const char* dataFolder, FlareRenderer* renderer) {
  SetPreferencesFolder(dataFolder ? dataFolder : "");
  StoredPreferences stored;
  if (!DadovaInterface::ReadPreferencesFile(true, &stored)) return false;
  ApplyGlobalPreferences(stored, renderer ? &renderer->gpu.selfTest : nullptr,
                         renderer ? &renderer->gpu.disabled : nullptr);
  return true;
}
