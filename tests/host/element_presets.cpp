// lv_element_presets write DIR   writes one preset per shaped element into
//                                DIR, built through the document API;
// lv_element_presets check DIR   checks that fxhost drew each of them:
//                                every <name>.png shows lit pixels.
// The names are listed by `lv_element_presets names`.
// lv_element_presets texture-iris FILE
//                                writes a flare of one Iris shaped by a
//                                texture (its "Texture Image" control is
//                                the element texture browser's).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/png_io.h"
#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/flare_format.h"
#include "engine/param_ids.h"

namespace {

struct Preset {
  const char* name;
  int32_t type;
  int32_t shape;  // "Shape Type", -1 when the element has none
};

const Preset kPresets[] = {
    {"ring", kElementRing, -1},        {"multi-iris", kElementMultiIris, 0}, {"lens-orbs", kElementLensOrbs, 1},
    {"iris-polygon", kElementIris, 0}, {"iris-circle", kElementIris, 1},     {"caustic", kElementCaustic, -1},
};

bool WriteFlare(const Flare& flare, const std::string& path) {
  std::vector<uint8_t> bytes(FlareFlatSize(&flare));
  if (bytes.empty() || FlattenFlare(&flare, bytes.data(), bytes.size()) != 0) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool Write(const Preset& p, const std::string& folder) {
  Flare flare;
  FlareElement* e = AddElement(&flare, p.type);
  if (e == nullptr) return false;
  if (p.shape >= 0) FindParam(e, pid::kShapeType)->value.index = p.shape;
  FindParam(e, pid::kBrightness)->value.f = 300.0f;
  if (FlareParam* radius = FindParam(e, pid::kLensRadius)) radius->value.f = 1000.0f;
  return WriteFlare(flare, folder + "/" + p.name + ".lvp");
}

bool WriteTextureIris(const std::string& path) {
  Flare flare;
  FlareElement* e = AddElement(&flare, kElementIris);
  if (e == nullptr) return false;
  FindParam(e, pid::kShapeType)->value.index = 2;  // "Texture"
  return WriteFlare(flare, path);
}

bool Lit(const Preset& p, const std::string& folder) {
  RgbaImage image;
  if (!ReadPngRgba8(folder + "/" + p.name + ".png", &image)) return false;
  for (size_t i = 0; i < image.pixels.size(); i += 4)
    if (image.pixels[i] > 8 || image.pixels[i + 1] > 8 || image.pixels[i + 2] > 8) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "texture-iris" && argc == 3) return WriteTextureIris(argv[2]) ? 0 : 1;
  if (command == "names") {
    for (const Preset& p : kPresets) std::printf("%s;", p.name);
    return 0;
  }
  if (argc != 3 || (command != "write" && command != "check")) {
    std::fprintf(stderr, "usage: lv_element_presets write|check DIR | names | texture-iris FILE\n");
    return 2;
  }
  int failures = 0;
  for (const Preset& p : kPresets) {
    const bool ok = command == "write" ? Write(p, argv[2]) : Lit(p, argv[2]);
    if (!ok) {
      std::fprintf(stderr, "%s: %s\n", p.name, command == "write" ? "could not be written" : "drew nothing");
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
