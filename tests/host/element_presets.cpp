// lv_element_presets write DIR   writes one preset per shaped element into
//                                DIR, built through the document API;
// lv_element_presets check DIR   checks that fxhost drew each of them:
//                                every <name>.png shows lit pixels.
// The names are listed by `lv_element_presets names`.
// lv_element_presets texture-iris FILE
//                                writes a flare of one Iris shaped by a
//                                texture (its "Texture Image" control is
//                                the element texture browser's).
// Paths are taken wide and carried as UTF-8 (the narrow arguments of
// `main` are in the ANSI code page, which cannot name every folder).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/png_io.h"
#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/flare_format.h"
#include "engine/param_ids.h"
#include "twsdk/ui/core/text_conversion.h"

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

// Says on the error output why nothing was written.
bool WriteFlare(const Flare& flare, const std::string& path) {
  std::vector<uint8_t> bytes(FlareFlatSize(&flare));
  if (bytes.empty() || FlattenFlare(&flare, bytes.data(), bytes.size()) != 0) {
    std::fprintf(stderr, "lv_element_presets: the flare for %s could not be flattened\n", path.c_str());
    return false;
  }
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "lv_element_presets: cannot open %s for writing\n", path.c_str());
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "lv_element_presets: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool Write(const Preset& p, const std::string& folder) {
  Flare flare;
  FlareElement* e = AddElement(&flare, p.type);
  if (e == nullptr) {
    std::fprintf(stderr, "lv_element_presets: no %s element could be made\n", p.name);
    return false;
  }
  if (p.shape >= 0) FindParam(e, pid::kShapeType)->value.index = p.shape;
  FindParam(e, pid::kBrightness)->value.f = 300.0f;
  if (FlareParam* radius = FindParam(e, pid::kLensRadius)) radius->value.f = 1000.0f;
  return WriteFlare(flare, folder + "/" + p.name + ".lvp");
}

bool WriteTextureIris(const std::string& path) {
  Flare flare;
  FlareElement* e = AddElement(&flare, kElementIris);
  if (e == nullptr) {
    std::fprintf(stderr, "lv_element_presets: no Iris element could be made\n");
    return false;
  }
  FindParam(e, pid::kShapeType)->value.index = 2;  // "Texture"
  return WriteFlare(flare, path);
}

bool Lit(const Preset& p, const std::string& folder) {
  RgbaImage image;
  const std::string path = folder + "/" + p.name + ".png";
  if (!ReadPngRgba8(path, &image)) {
    std::fprintf(stderr, "lv_element_presets: cannot read %s as a PNG picture\n", path.c_str());
    return false;
  }
  for (size_t i = 0; i < image.pixels.size(); i += 4)
    if (image.pixels[i] > 8 || image.pixels[i + 1] > 8 || image.pixels[i + 2] > 8) return true;
  std::fprintf(stderr, "lv_element_presets: %s drew nothing (%s)\n", p.name, path.c_str());
  return false;
}

}  // namespace

int wmain(int argc, wchar_t** wide_argv) {
  std::vector<std::string> argv;
  for (int i = 0; i < argc; ++i) argv.push_back(twsdk::ui::to_utf8(wide_argv[i]));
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
    // Each says why on the error output.
    const bool ok = command == "write" ? Write(p, argv[2]) : Lit(p, argv[2]);
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
