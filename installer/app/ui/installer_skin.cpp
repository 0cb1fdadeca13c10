/*
 * Builds a style map from the skin's entries and makes it the active theme.
 */
#include "installer/app/ui/installer_skin.h"

namespace installer {

void ApplyInstallerSkin() {
    twsdk::ui::theme::make_active(twsdk::ui::make_style_map(InstallerSkinEntries()));
}

}  // namespace installer
