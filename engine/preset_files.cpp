#include "engine/preset_files.h"

#include <memory>
#include <new>
#include <vector>

#include "engine/flare_format.h"
#include "twsdk/ui/core/file_names.h"
#include "twsdk/ui/core/file_system.h"
#include "twsdk/ui/core/paths.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

constexpr size_t kMaxPathBytes = 511;

// A UTF-8 path as the file system takes it; false for malformed UTF-8, which
// would otherwise name some other file.
bool WidePath(const std::string& utf8, std::wstring* out) {
  if (utf8.empty() || !twsdk::ui::is_well_formed_utf8(utf8)) return false;
  *out = twsdk::ui::utf8_to_wide(utf8);
  return true;
}

bool EndsWithSeparator(const std::string& s) { return !s.empty() && (s.back() == '/' || s.back() == '\\'); }

// The folder a preset goes to, ending with a separator; empty when there is
// neither a folder nor a root.
std::string ChooseFolder(const char* presetsRoot, const char* folder, bool customObject) {
  std::string f;
  if (folder != nullptr && folder[0] != 0) {
    f = folder;
  } else if (presetsRoot != nullptr && presetsRoot[0] != 0) {
    f = customObject ? CustomObjectsFolder(presetsRoot) : CustomPresetsFolder(presetsRoot);
  } else {
    return std::string();
  }
  if (!EndsWithSeparator(f)) f.push_back('/');
  return f;
}

}  // namespace

std::string CustomObjectsFolder(const char* presetsRoot) {
  return std::string(presetsRoot ? presetsRoot : "") + "/Custom Objects/";
}

std::string CustomPresetsFolder(const char* presetsRoot) {
  return std::string(presetsRoot ? presetsRoot : "") + "/Lens Dadova/_Custom Presets/";
}

bool IsValidPresetName(const char* name) {
  if (name == nullptr) return false;
  // Beyond any file name: a leading dot hides the file on Linux, and a
  // leading space is lost when the name is typed again.
  if (name[0] == '.' || name[0] == ' ') return false;
  return twsdk::ui::is_safe_file_name(name);
}

int32_t SaveFlareFile(const Flare* flare, const char* presetsRoot, const char* name, const char* folder) {
  if (!IsUsableFlare(flare) || !IsValidPresetName(name)) return kFlareError;
  try {
    const std::string dir = ChooseFolder(presetsRoot, folder, true);
    if (dir.empty()) return kFlareError;
    const std::string path = dir + name + ".lvp";
    std::wstring widePath, wideDir;
    if (path.size() > kMaxPathBytes || !WidePath(path, &widePath) || !WidePath(dir, &wideDir)) return kFlareError;
    twsdk::ui::file_system& fs = twsdk::ui::native_file_system();
    wideDir.pop_back();  // the separator
    fs.make_directory(wideDir);  // one level; failure shows up below

    const uint32_t size = FlareFlatSize(flare);
    std::vector<uint8_t> image(size);
    if (size == 0 || FlattenFlare(flare, image.data(), image.size()) != kFlareOk) return kFlareError;

    // Write beside the target, then replace it: the old preset survives any
    // failure, and a leftover temporary is never listed as a preset.
    std::wstring temporary;
    std::unique_ptr<twsdk::ui::output_file> out = twsdk::ui::create_temporary_beside(fs, widePath, temporary);
    if (!out) return kFlareError;
    bool ok = out->write(image.data(), image.size());
    ok = out->close() && ok;
    out.reset();
    if (!ok || !fs.replace(temporary, widePath)) {
      fs.remove(temporary);
      return kFlareError;
    }
  } catch (const std::bad_alloc&) {
    return kFlareError;
  }
  return kFlareOk;
}

bool PresetFileExists(const char* presetsRoot, const char* name, bool customObject, const char* folder) {
  if (!IsValidPresetName(name)) return false;
  const std::string dir = ChooseFolder(presetsRoot, folder, customObject);
  if (dir.empty()) return false;
  const std::string path = dir + name + ".lvp";
  std::wstring widePath;
  if (path.size() > kMaxPathBytes || !WidePath(path, &widePath)) return false;
  const twsdk::ui::path_kind kind = twsdk::ui::native_file_system().probe(widePath);
  return kind == twsdk::ui::path_kind::file || kind == twsdk::ui::path_kind::other;
}
