// `fxhost render`: renders one frame of the effect through the simulated
// host into a PNG file.
#pragma once

#include <string>
#include <vector>

#include "fxhost/plugin_session.h"

namespace fxhost {

// The options after the command word (without --plugin). Returns the exit
// status: 0 rendered, 1 failed, 2 a bad command line.
int RenderCommand(const PluginFiles& plugin, const std::vector<std::string>& args);

class SimHost;
// Replaces the effect's flare with the preset file at `path` (after the
// effect was applied); an empty result means it was loaded.
std::string LoadPreset(SimHost& host, const std::string& path);

// The composition's pictures a command line names, as `render` and `edit`
// both take them: "--background FILE.png" and up to five
// "--occluder FILE.png[,3d,Z]" (foreground layers).
struct Occluder {
  std::string picture;
  bool is_3d = false;
  double z = 0;
};
struct PictureOptions {
  std::string background;
  std::vector<Occluder> occluders;
};
// Takes `option` with `value` when it is one of those two: true when taken,
// with `error` set when the value is not what the option wants.
bool TakePictureOption(const std::string& option, const std::string& value, PictureOptions* pictures,
                       std::string* error);

struct SimImage;
// Reads a PNG file into a picture of the simulated host; false (and a
// message) when it cannot be read.
bool ReadPicture(const std::string& path, SimImage* image, std::string* error);
// Adds the occluders as foreground layers chosen by the effect's foreground
// parameters; an empty result means they were added.
std::string AddOccluders(SimHost& host, const PictureOptions& pictures);

// The lines the usage text shows for the command.
extern const char kRenderUsage[];

}  // namespace fxhost
