// `fxhost edit`: opens the flare editor the way a user does, from the
// "Flare Setup" button in the effect controls (drawn, pressed, released),
// and optionally saves a picture of its window and closes it.
#pragma once

#include <string>
#include <vector>

#include "fxhost/plugin_session.h"

namespace fxhost {

// The options after the command word (without --plugin). Returns the exit
// status: 0 the editor opened and closed, 1 failed, 2 a bad command line.
int EditCommand(const PluginFiles& plugin, const std::vector<std::string>& args);

extern const char kEditUsage[];

}  // namespace fxhost
