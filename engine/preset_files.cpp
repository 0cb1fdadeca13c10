#include "engine/preset_files.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "engine/file_platform.h"
#include "engine/flare_format.h"

namespace {

constexpr size_t kMaxPathBytes = 511;

bool ValidUtf8(const unsigned char* s) {
  while (*s) {
    const unsigned char c = *s;
    int extra;
    uint32_t cp;
    if (c < 0x80) {
      ++s;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    ++s;
    for (int i = 0; i < extra; ++i, ++s) {
      if ((*s & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (*s & 0x3F);
    }
    static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  }
  return true;
}

bool IsDeviceName(const char* name) {
  // The part before the first dot, without trailing spaces, decides.
  size_t len = 0;
  while (name[len] != 0 && name[len] != '.') ++len;
  while (len > 0 && name[len - 1] == ' ') --len;
  char base[8] = {};
  if (len == 0 || len >= sizeof base) return false;
  for (size_t i = 0; i < len; ++i) {
    char c = name[i];
    base[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* d : kDevices)
    if (std::strcmp(base, d) == 0) return true;
  return len == 4 && (std::strncmp(base, "COM", 3) == 0 || std::strncmp(base, "LPT", 3) == 0) && base[3] >= '0' &&
         base[3] <= '9';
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
  if (name == nullptr || name[0] == 0) return false;
  const size_t len = std::strlen(name);
  for (size_t i = 0; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr) return false;
  }
  if (name[0] == '.' || name[0] == ' ' || name[len - 1] == '.' || name[len - 1] == ' ') return false;
  if (!ValidUtf8(reinterpret_cast<const unsigned char*>(name))) return false;
  return !IsDeviceName(name);
}

int32_t SaveFlareFile(const Flare* flare, const char* presetsRoot, const char* name, const char* folder) {
  if (!IsUsableFlare(flare) || !IsValidPresetName(name)) return kFlareError;
  try {
    const std::string dir = ChooseFolder(presetsRoot, folder, true);
    if (dir.empty()) return kFlareError;
    const std::string path = dir + name + ".lvp";
    if (path.size() > kMaxPathBytes) return kFlareError;
    lvfile::MakeFolder(dir.substr(0, dir.size() - 1));  // one level; failure shows up below

    const uint32_t size = FlareFlatSize(flare);
    std::vector<uint8_t> image(size);
    if (size == 0 || FlattenFlare(flare, image.data(), image.size()) != kFlareOk) return kFlareError;

    // Write beside the target, then replace it: the old preset survives any
    // failure. The temporary's name never contains ".lvp", so the preset
    // scanner does not list a leftover.
    static std::atomic<uint32_t> counter{0};
    const std::string temp =
        dir + "~lvsave-" + std::to_string(lvfile::ProcessId()) + "-" + std::to_string(++counter) + ".tmp";
    std::FILE* f = lvfile::Open(temp, "wb");
    if (f == nullptr) return kFlareError;
    bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || !lvfile::Replace(temp, path)) {
      lvfile::Remove(temp);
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
  return path.size() <= kMaxPathBytes && lvfile::IsFile(path);
}
