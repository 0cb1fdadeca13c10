// `fxhost render`: renders one frame of the effect through the simulated
// host into a PNG file.
#pragma once

#include <string>
#include <vector>

namespace fxhost {

// The options after the command word (without --plugin). Returns the exit
// status: 0 rendered, 1 failed, 2 a bad command line.
int RenderCommand(const std::wstring& plugin, const std::vector<std::string>& args);

class SimHost;
// Replaces the effect's flare with the preset file at `path` (after the
// effect was applied); an empty result means it was loaded.
std::string LoadPreset(SimHost& host, const std::string& path);

// The lines the usage text shows for the command.
extern const char kRenderUsage[];

}  // namespace fxhost
