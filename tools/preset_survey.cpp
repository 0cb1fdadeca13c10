// Prints how much of the frame each stock preset lights (see preset_light.h):
//   lv_preset_survey DATA_FOLDER [SHEET.png]
// DATA_FOLDER is the plug-in's data folder ("Tarnwell/Lumivane" of the
// asset tree). One line a preset: mean, corner, haze mark, path; then the
// median and the largest of each figure. With SHEET.png, every preset's
// frame is also written there, eight to a row in the order listed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/flare_document.h"
#include "engine/flare_format.h"
#include "engine/heap_memory.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"
#include "common/png_io.h"
#include "tools/preset_light.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: lv_preset_survey DATA_FOLDER [SHEET.png]\n");
    return 2;
  }
  const fs::path data = fs::u8path(argv[1]);
  const fs::path presets = data / "Lumivane Presets" / "Lens Dadova";
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(presets, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".lvp") files.push_back(it->path());
  if (files.empty()) {
    std::fprintf(stderr, "lv_preset_survey: no presets below %s\n", presets.u8string().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());

  HeapMemory memory;
  FlareRenderer renderer;
  renderer.gpu.disabled = 1;
  if (InitRenderer(&renderer, &memory, (data.u8string() + "/").c_str()) != 0) {
    std::fprintf(stderr, "lv_preset_survey: the renderer could not start\n");
    return 1;
  }
  // Pictures are found by their stored names, as the host reads a preset.
  const TextureListNames textures(&renderer);
  std::vector<double> means, corners;
  constexpr int32_t kColumns = 8;
  const int32_t rows = int32_t((files.size() + kColumns - 1) / kColumns);
  const int32_t sheetWidth = kColumns * kLightWidth, sheetHeight = rows * kLightHeight;
  std::vector<uint8_t> sheet(argc == 3 ? size_t(sheetWidth) * sheetHeight * 4 : 0, 0);
  size_t tile = 0;
  int failures = 0;
  std::printf("%6s %6s %4s  %s\n", "mean", "corner", "haze", "preset");
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Flare flare;
    PresetLight light;
    const std::string name = file.stem().u8string();
    std::vector<uint8_t> picture;
    const size_t at = tile++;
    if (UnflattenFlare(&flare, bytes.data(), bytes.size(), &textures) != 0 ||
        !MeasurePresetLight(&renderer, flare, light, &picture)) {
      std::printf("%6s %6s %4s  %s\n", "-", "-", "", fs::relative(file, presets).generic_u8string().c_str());
      ++failures;
      continue;
    }
    if (!sheet.empty()) {
      const int32_t x0 = int32_t(at % kColumns) * kLightWidth, y0 = int32_t(at / kColumns) * kLightHeight;
      for (int32_t y = 0; y < kLightHeight; ++y)
        std::copy_n(&picture[size_t(y) * kLightWidth * 4], kLightWidth * 4,
                    &sheet[(size_t(y0 + y) * sheetWidth + x0) * 4]);
    }
    means.push_back(light.mean);
    corners.push_back(light.corner);
    std::printf("%6.3f %6.3f %4s  %s\n", light.mean, light.corner, NameAsksForHaze(name) ? "yes" : "",
                fs::relative(file, presets).generic_u8string().c_str());
  }
  ReleaseRenderer(&renderer);
  // Shown opaque, as on black.
  for (size_t i = 0; i < sheet.size(); i += 4) sheet[i] = 255;
  if (!sheet.empty() && !WritePngArgb8(argv[2], sheet.data(), sheetWidth, sheetHeight, sheetWidth * 4)) {
    std::fprintf(stderr, "lv_preset_survey: %s could not be written\n", argv[2]);
    ++failures;
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  auto largest = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
  std::printf("%zu presets: mean median %.3f max %.3f; corner median %.3f max %.3f\n", means.size(), median(means),
              largest(means), median(corners), largest(corners));
  return failures == 0 ? 0 : 1;
}
