// The preset store of the native build (the catalogue's sanitizer tests).
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>

#include <cstdio>
#include <memory>

#include "editor/1_core/preset_store.h"

namespace {

// Holds no state: every call goes straight to the POSIX calls, and the single instance lives in
// NativePresetStore.
class PosixPresetStore final : public PresetStore {
 public:
  // `folder` must end with "/", because each item's lstat path is `folder + name`. An item whose
  // lstat fails stays kOther. lstat does not follow links, so a link to a folder comes as kLink.
  bool List(const std::string& folder, std::vector<PresetFolderItem>* items) override {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    if (!dir) return false;
    while (const dirent* found = readdir(dir.get())) {
      const std::string name = found->d_name;
      if (name == "." || name == "..") continue;
      struct stat st {};
      PresetFolderItem item{name, PresetFolderItem::kOther};
      if (lstat((folder + name).c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) item.kind = PresetFolderItem::kLink;
        else if (S_ISDIR(st.st_mode)) item.kind = PresetFolderItem::kFolder;
        else if (S_ISREG(st.st_mode)) item.kind = PresetFolderItem::kFile;
      }
      items->push_back(item);
    }
    return true;
  }

  // Sizes come from fstat on the open file. A file shorter than the magic gives kNotPreset, and a
  // read that ends before fstat's size gives kCannotOpen with `bytes` already resized. Example:
  // with maxBytes 100, a 100-byte preset gives kRead and a 101-byte file gives kTooLarge unread.
  PresetReadResult Read(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>* bytes) override {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    struct stat st {};
    if (!file || fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) return PresetReadResult::kCannotOpen;
    if (uint64_t(st.st_size) > maxBytes) return PresetReadResult::kTooLarge;
    uint8_t magic[kFlareMagicBytes];
    if (std::fread(magic, 1, sizeof magic, file.get()) != sizeof magic || !HasFlareMagic(magic, sizeof magic))
      return PresetReadResult::kNotPreset;
    bytes->assign(magic, magic + sizeof magic);
    bytes->resize(size_t(st.st_size));
    const size_t rest = bytes->size() - sizeof magic;
    if (std::fread(bytes->data() + sizeof magic, 1, rest, file.get()) != rest) return PresetReadResult::kCannotOpen;
    return PresetReadResult::kRead;
  }

  bool RemoveFile(const std::string& path) override { return unlink(path.c_str()) == 0; }
  bool RenameFile(const std::string& from, const std::string& to) override {
    // Never over an existing file: a hard link fails when `to` exists.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    // If this unlink fails, the file stays under both names while false is returned.
    return unlink(from.c_str()) == 0;
  }
  bool RemoveEmptyFolder(const std::string& path) override { return rmdir(path.c_str()) == 0; }
  // A failing mkdir still counts when stat finds a folder at the path; a file there gives false.
  bool MakeFolder(const std::string& path) override {
    struct stat st {};
    return mkdir(path.c_str(), 0755) == 0 || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
  }
  bool FileExists(const std::string& path) override {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }
};

}  // namespace

// Built on first call; every caller shares this one instance.
PresetStore& NativePresetStore() {
  static PosixPresetStore store;
  return store;
}
