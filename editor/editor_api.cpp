#include "editor/editor_api.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "editor/editor_settings.h"
#include "editor/windows/dadova_interface.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

// The simulated host's `edit --presets DIR` opens the editor on a presets
// folder of its choosing: it names it in LUMIVANE_PRESETS_FOLDER, which
// replaces the folder for this and later editors of the process. A value
// that does not fit the setting is ignored.
void ApplyPresetsFolderOverride() {
  wchar_t value[kPresetsFolderBytes];
  const DWORD length = GetEnvironmentVariableW(L"LUMIVANE_PRESETS_FOLDER", value, kPresetsFolderBytes);
  if (length == 0 || length >= kPresetsFolderBytes) return;
  const std::string utf8 = twsdk::ui::to_utf8(std::wstring_view(value, length));
  if (utf8.empty() || utf8.size() >= kPresetsFolderBytes) return;
  std::memcpy(presetsFolder, utf8.c_str(), utf8.size() + 1);
}

}  // namespace

int RunFlareEditor(const EditorSession& session) {
  // Without a document there is nothing to edit: as if cancelled.
  if (!IsUsableFlare(session.document)) return 1;
  ApplyPresetsFolderOverride();
  // A window that could not be built whole is gone again: as if cancelled.
  std::unique_ptr<DadovaInterface> editor = DadovaInterface::Open(session);
  if (!editor) return 1;
  const int result = editor->RunModal();
  // Written while the window object still exists: the geometry is the one
  // its last timer tick recorded.
  editor->LoadSavePreferences(true, false);
  return result;
}
