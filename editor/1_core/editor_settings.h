// Editor settings that live for the whole process, outside any editor
// window: the preferences file reads and writes them, global set-up gives
// the presets folder its default, and every editor window reads them.
// Portable: no window header.
#pragma once

#include <cstddef>

// The presets root in UTF-8, NUL-terminated: "Lens Dadova" and "Custom
// Objects" lie below it. Empty until global set-up (or the preferences)
// fill it.
constexpr size_t kPresetsFolderBytes = 512;
extern char presetsFolder[kPresetsFolderBytes];

// New elements blend by Screen rather than Add.
extern bool PrefDefaultBlendScreen;
// The preview animates its elements while the light is dragged.
extern bool PrefShowAnimation;
// Colour swatches open the host's colour picker instead of the editor's own
// colour dialog.
extern bool PrefUseHostColorPicker;
