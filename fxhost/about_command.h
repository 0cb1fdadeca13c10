// `fxhost about`: sends the host's About command as a host's menu does, and
// optionally presses "More Info", saves a picture of the window that shows
// and closes it as a user would.
#pragma once

#include <string>
#include <vector>

#include "fxhost/plugin_session.h"

namespace fxhost {

// The options after the command word (without --plugin). Returns the exit
// status: 0 the window showed and closed, 1 failed, 2 a bad command line.
int AboutCommand(const PluginFiles& plugin, const std::vector<std::string>& args);

extern const char kAboutUsage[];

}  // namespace fxhost
