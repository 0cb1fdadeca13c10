// The preset store of the plug-in: the Win32 wide-character file functions.
#include <windows.h>

#include "editor/1_core/preset_store.h"
#include "twsdk/ui/core/file_system.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

// A UTF-8 path as Win32 takes it; empty for malformed UTF-8, which would
// name some other file.
std::wstring Wide(const std::string& utf8) {
  // Every method returns its failure value when Wide gives an empty string, so an empty path also
  // fails without reaching Win32.
  if (utf8.empty() || !twsdk::ui::is_well_formed_utf8(utf8)) return std::wstring();
  return twsdk::ui::to_utf16(utf8);
}

class Win32PresetStore final : public PresetStore {
 public:
  // `folder` must end with a separator, since the search pattern is `folder + "*"`. The search
  // handle is closed after the loop, which ends when FindNextFileW finds no further name; a
  // `continue` also goes through that test.
  bool List(const std::string& folder, std::vector<PresetFolderItem>* items) override {
    const std::wstring pattern = Wide(folder + "*");
    if (pattern.empty()) return false;
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
      const std::wstring wide = found.cFileName;
      if (wide == L"." || wide == L"..") continue;
      // A name that does not survive the round trip (a lone surrogate)
      // would name another file: left out.
      const std::string name = twsdk::ui::to_utf8(wide);
      if (twsdk::ui::to_utf16(name) != wide) continue;
      PresetFolderItem item{name, PresetFolderItem::kOther};
      // For a reparse point, dwReserved0 of the find data carries its reparse tag.
      // windows_path_kind reads the tag together with the attributes, and any kind not matched
      // below stays kOther.
      const DWORD tag = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? found.dwReserved0 : 0;
      switch (twsdk::ui::windows_path_kind(found.dwFileAttributes, tag)) {
        case twsdk::ui::path_kind::file:
          item.kind = PresetFolderItem::kFile;
          break;
        case twsdk::ui::path_kind::directory:
          item.kind = PresetFolderItem::kFolder;
          break;
        case twsdk::ui::path_kind::linked_directory:
          item.kind = PresetFolderItem::kLink;
          break;
        default:
          break;
      }
      items->push_back(item);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
  }

  // The sharing flags let others read, write, rename or delete the file while it is open here. The
  // handle is closed after ReadOpen whatever it returns.
  PresetReadResult Read(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>* bytes) override {
    const std::wstring wide = Wide(path);
    if (wide.empty()) return PresetReadResult::kCannotOpen;
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return PresetReadResult::kCannotOpen;
    PresetReadResult result = ReadOpen(file, maxBytes, bytes);
    CloseHandle(file);
    return result;
  }

  bool RemoveFile(const std::string& path) override {
    const std::wstring wide = Wide(path);
    return !wide.empty() && DeleteFileW(wide.c_str());
  }
  bool RenameFile(const std::string& from, const std::string& to) override {
    const std::wstring a = Wide(from), b = Wide(to);
    // With flags 0, MoveFileExW fails when `to` exists, which keeps Rename from replacing a file.
    return !a.empty() && !b.empty() && MoveFileExW(a.c_str(), b.c_str(), 0);
  }
  bool RemoveEmptyFolder(const std::string& path) override {
    const std::wstring wide = Wide(path);
    return !wide.empty() && RemoveDirectoryW(wide.c_str());
  }
  bool MakeFolder(const std::string& path) override {
    const std::wstring wide = Wide(path);
    if (wide.empty()) return false;
    // When creation fails, a folder already at the path still counts as success; a file there does
    // not.
    if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool FileExists(const std::string& path) override {
    const std::wstring wide = Wide(path);
    if (wide.empty()) return false;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

 private:
  // ReadFile takes a DWORD count, so reads go in chunks of at most 1 GiB. Getting zero bytes
  // before `count` is reached means the file ended early, and the result is false.
  static bool ReadAll(HANDLE file, uint8_t* to, size_t count) {
    while (count > 0) {
      DWORD got = 0;
      const DWORD chunk = count > (1u << 30) ? (1u << 30) : DWORD(count);
      if (!ReadFile(file, to, chunk, &got, nullptr) || got == 0) return false;
      to += got;
      count -= got;
    }
    return true;
  }

  // Only disk files are read, so pipes and devices give kCannotOpen. A file shorter than the magic
  // gives kNotPreset before any read, and a shortfall in the rest gives kCannotOpen with `bytes`
  // already sized. Example: a 2-byte file gives kNotPreset, and a 4 MiB file with maxBytes 1 MiB
  // gives kTooLarge.
  static PresetReadResult ReadOpen(HANDLE file, uint64_t maxBytes, std::vector<uint8_t>* bytes) {
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart < 0)
      return PresetReadResult::kCannotOpen;
    if (uint64_t(size.QuadPart) > maxBytes) return PresetReadResult::kTooLarge;
    uint8_t magic[kFlareMagicBytes];
    if (uint64_t(size.QuadPart) < sizeof magic || !ReadAll(file, magic, sizeof magic) ||
        !HasFlareMagic(magic, sizeof magic))
      return PresetReadResult::kNotPreset;
    bytes->assign(magic, magic + sizeof magic);
    bytes->resize(size_t(size.QuadPart));
    if (!ReadAll(file, bytes->data() + sizeof magic, bytes->size() - sizeof magic)) return PresetReadResult::kCannotOpen;
    return PresetReadResult::kRead;
  }
};

}  // namespace

// A function-local static, built on first call and shared by all callers.
PresetStore& NativePresetStore() {
  static Win32PresetStore store;
  return store;
}
