// The installer's look: a style map of its own made the process-wide active
// theme before any page is built, so every widget of the installer finds
// these values before the toolkit's built-in ones. The entry list and its
// pictures are generated at build time from installer_skin.txt.
#pragma once

#include <vector>

#include "twsdk/ui/core/styles.h"

namespace installer {

// The skin's entries in table order; a fresh list on every call. Picture
// values point into the program's read-only data.
std::vector<twsdk::ui::style_entry> InstallerSkinEntries();

// Replaces the active theme by the skin. Raises nothing: widgets made
// afterwards (and existing ones at their next lookup) read it.
void ApplyInstallerSkin();

}  // namespace installer
