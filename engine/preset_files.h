// Preset files: where presets live under a presets root, which names may
// become file names, and saving a flare as a ".lvp" file.
#pragma once
#include <cstdint>
#include <string>

#include "engine/flare_document.h"

// Preset folders under a presets root: "<root>/Custom Objects/" and
// "<root>/Lens Dadova/_Custom Presets/".
std::string CustomObjectsFolder(const char* presetsRoot);
std::string CustomPresetsFolder(const char* presetsRoot);

// A name that can become a preset file's name: a safe file name on Windows
// and Linux (twsdk::ui::is_safe_file_name: well-formed UTF-8, no control or
// reserved characters, no trailing dot or space, no device name), and not
// starting with a dot or a space either.
bool IsValidPresetName(const char* name);

// Writes "<folder><name>.lvp" (folder: the given one, else the custom-objects
// folder, created one level deep if missing; a separator is added when the
// folder lacks one). The image goes to a temporary file in the same folder
// that replaces the old file only when fully written, so a failed save never
// damages an existing preset. Paths are UTF-8 of at most 511 bytes. Returns 0,
// or 512 for an unusable flare, an invalid name, no root and no folder, a path
// too long, or any failure to create, write or replace the file.
int32_t SaveFlareFile(const Flare* flare, const char* presetsRoot, const char* name, const char* folder);

// Whether "<folder><name>.lvp" exists as a file; the folder is the given one
// or, without one, the custom-objects (flag set) or custom-presets folder.
// False for an invalid name or a path too long.
bool PresetFileExists(const char* presetsRoot, const char* name, bool customObject, const char* folder);
