#include "editor/panels/browser_window.h"

#include <string>

#include "editor/editor_settings.h"
#include "twsdk/ui/core/file_system.h"
#include "twsdk/ui/core/text_conversion.h"

LVBrowserWindow::LVBrowserWindow(TWObject* parent, DadovaInterface* editorWindow)
    : LVContentPanel(parent, {334, 200}, editorWindow) {}

void LVBrowserWindow::StartLoader() {
  // No folder yet (no Documents folder at set-up): the relative paths below
  // would land wherever the host's current folder is.
  if (presetsFolder[0] == '\0') return;
  const std::string root = presetsFolder;
  auto& files = twsdk::ui::native_file_system();
  for (const char* below : {"/Lens Dadova/", "/Lens Dadova/_Custom Presets/", "/Custom Objects/"})
    files.make_directory(twsdk::ui::to_utf16(root + below));
}

void LVBrowserWindow::ShowCategory(int shownCategory) { category = shownCategory < 0 ? 2 : shownCategory; }
