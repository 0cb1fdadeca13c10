// The "Save Preset" dialog: where in the "Lens Dadova" tree a preset goes,
// and its name. Writing the file, asking before overwriting and refreshing
// the browser stay with the caller.
#pragma once

#include <string>

class DadovaInterface;

// Runs the dialog over the editor window; 0 on OK with `*folderPath` the
// chosen folder (ending in "/") and `*presetName` the typed name (possibly
// empty: the caller checks), 1 on cancel with both left as they were.
// Until the folder tree comes, the name is asked with the "Preset name"
// entry and the folder is always "<presets folder>/Lens Dadova/_Custom
// Presets/".
int ChoosePresetFolder(DadovaInterface* editor, std::string* folderPath, std::string* presetName);
