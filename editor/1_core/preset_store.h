// The disk as the preset catalogue sees it: listing a folder, reading a
// preset file, and the three changes the browser makes (delete a file,
// rename a file, remove an empty folder). One implementation per platform
// (preset_store_win32.cpp, preset_store_posix.cpp); tests wrap it to slow a
// scan or make an operation fail. Paths are UTF-8 with "/" separators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PresetFolderItem {
  enum Kind : int { kFile, kFolder, kLink, kOther };
  std::string name;  // UTF-8
  Kind kind = kOther;
};

enum class PresetReadResult { kRead, kCannotOpen, kTooLarge, kNotPreset };

class PresetStore {
 public:
  virtual ~PresetStore() = default;
  // The folder's items in the system's order, without "." and ".."; false
  // when the folder cannot be listed. Links and junctions come as kLink.
  virtual bool List(const std::string& folder, std::vector<PresetFolderItem>* items) = 0;
  // The whole file when it is at most `maxBytes` long and begins with the
  // flare image's magic (checked before the rest is read).
  virtual PresetReadResult Read(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>* bytes) = 0;
  // Each true only when done; a file held open without sharing its deletion
  // cannot be deleted. Rename never replaces an existing file.
  virtual bool RemoveFile(const std::string& path) = 0;
  virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
  virtual bool RemoveEmptyFolder(const std::string& path) = 0;
  virtual bool MakeFolder(const std::string& path) = 0;  // true also when it exists
  virtual bool FileExists(const std::string& path) = 0;
};

// The platform's store.
PresetStore& NativePresetStore();

// Whether bytes begin with the flare image's magic ("LVP").
bool HasFlareMagic(const uint8_t* bytes, size_t count);
constexpr size_t kFlareMagicBytes = 3;
