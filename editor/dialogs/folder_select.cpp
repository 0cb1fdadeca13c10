/*
 * Asks only for a name, then builds the folder from the presets folder setting. If AskName
 * refuses, it returns 1 before either output is written.
 */
#include "editor/dialogs/folder_select.h"

#include "editor/dialogs/popup_dialog.h"
#include "editor/editor_settings.h"
#include "editor/windows/dadova_interface.h"

int ChoosePresetFolder(DadovaInterface* editor, std::string* folderPath, std::string* presetName) {
  std::string name;
  if (!AskName(editor, kNamePreset, name)) return 1;
  if (folderPath) *folderPath = std::string(presetsFolder) + "/Lens Dadova/_Custom Presets/";
  if (presetName) *presetName = name;
  return 0;
}
