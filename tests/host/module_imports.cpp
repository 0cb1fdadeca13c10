// lv_module_imports FILE: prints every function a module file imports, one
// "DLL!NAME" (or "DLL!#ORDINAL") a line, its delay-loaded imports included.
// The file is mapped by the system's loader as an image without running or
// binding anything, and its import directories are walked as the loader
// walks them: the name table where there is one, else the address table.
// The file is treated as hostile: every address is checked against the
// mapped image before it is read.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

class Image {
 public:
  Image(const uint8_t* base, uint32_t size) : base_(base), size_(size) {}

  // A pointer to `count` bytes at `rva`, or null when they lie outside.
  const uint8_t* At(uint64_t rva, uint64_t count) const {
    if (rva > size_ || count > size_ - rva) return nullptr;
    return base_ + rva;
  }
  template <typename T>
  bool Read(uint64_t rva, T* out) const {
    const uint8_t* p = At(rva, sizeof(T));
    if (p) std::memcpy(out, p, sizeof(T));
    return p != nullptr;
  }
  // A NUL-terminated name at `rva`, ended inside the image.
  bool Name(uint64_t rva, std::string* out) const {
    const uint8_t* p = At(rva, 1);
    if (!p || rva == 0) return false;
    const void* end = std::memchr(p, 0, size_t(size_ - rva));
    if (!end) return false;
    out->assign(reinterpret_cast<const char*>(p), static_cast<const uint8_t*>(end) - p);
    return true;
  }

 private:
  const uint8_t* base_;
  uint32_t size_;
};

// Prints the functions one thunk table lists; false when it runs outside
// the image.
bool PrintThunks(const Image& image, const std::string& dll, uint32_t table) {
  for (uint64_t at = table;; at += sizeof(uint64_t)) {
    uint64_t thunk = 0;
    if (!image.Read(at, &thunk)) return false;
    if (thunk == 0) return true;
    if (thunk & IMAGE_ORDINAL_FLAG64) {
      std::printf("%s!#%u\n", dll.c_str(), unsigned(thunk & 0xFFFF));
      continue;
    }
    std::string name;
    // IMAGE_IMPORT_BY_NAME: a 16-bit hint, then the name.
    if ((thunk >> 31) != 0 || !image.Name(thunk + 2, &name)) return false;
    std::printf("%s!%s\n", dll.c_str(), name.c_str());
  }
}

int Fail(const char* what) {
  std::fprintf(stderr, "lv_module_imports: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lv_module_imports FILE\n");
    return 2;
  }
  HMODULE module = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return Fail("the loader cannot map the file as an image");
  // The handle of a module mapped as a resource image has its low bits set.
  const auto* base = reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(module) & ~uintptr_t(3));
  int status = 0;
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, base, sizeof dos);
  IMAGE_NT_HEADERS64 nt;
  std::memcpy(&nt, base + dos.e_lfanew, sizeof nt);  // the loader checked both headers to map it
  if (nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
    FreeLibrary(module);
    return Fail("not a 64-bit image");
  }
  const Image image(base, nt.OptionalHeader.SizeOfImage);
  const IMAGE_DATA_DIRECTORY* dirs = nt.OptionalHeader.DataDirectory;
  const uint32_t count = nt.OptionalHeader.NumberOfRvaAndSizes;

  if (count > IMAGE_DIRECTORY_ENTRY_IMPORT && dirs[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress) {
    for (uint64_t at = dirs[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
      IMAGE_IMPORT_DESCRIPTOR d;
      if (!image.Read(at, &d)) {
        status = Fail("the import directory runs outside the image");
        break;
      }
      if (d.Name == 0 && d.FirstThunk == 0) break;
      std::string dll;
      const uint32_t table = d.OriginalFirstThunk ? d.OriginalFirstThunk : d.FirstThunk;
      if (!image.Name(d.Name, &dll) || !PrintThunks(image, dll, table)) {
        status = Fail("an import entry runs outside the image");
        break;
      }
    }
  }
  if (count > IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT && dirs[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].VirtualAddress) {
    for (uint64_t at = dirs[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].VirtualAddress;;
         at += sizeof(IMAGE_DELAYLOAD_DESCRIPTOR)) {
      IMAGE_DELAYLOAD_DESCRIPTOR d;
      if (!image.Read(at, &d)) {
        status = Fail("the delay-load directory runs outside the image");
        break;
      }
      if (d.DllNameRVA == 0) break;
      std::string dll;
      if (!image.Name(d.DllNameRVA, &dll) || !PrintThunks(image, dll, d.ImportNameTableRVA)) {
        status = Fail("a delay-load entry runs outside the image");
        break;
      }
    }
  }
  FreeLibrary(module);
  return status;
}
