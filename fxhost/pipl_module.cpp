/*
 * Opens a plug-in module as data only, finds its US English PIPL resource 16000 and hands the
 * bytes to ParsePipl; the module is released once parsing returns.
 */
#include "fxhost/pipl_module.h"

#include <windows.h>

namespace fxhost {

bool ReadPiplFromFile(const std::wstring& path, std::vector<PiplProperty>* out, std::string* error) {
  out->clear();
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  // If opening in image-resource mode fails, plain data-file mode is tried.
  if (!module) module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    *error = "cannot open the plug-in file";
    return false;
  }
  bool ok = false;
  HRSRC res = FindResourceExW(module, L"PIPL", MAKEINTRESOURCEW(16000), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  if (!res) {
    *error = "no PIPL resource 16000 (language 1033)";
  } else {
    HGLOBAL data = LoadResource(module, res);
    const void* bytes = data ? LockResource(data) : nullptr;
    const DWORD size = SizeofResource(module, res);
    if (!bytes)
      *error = "cannot load the PIPL resource";
    else
      ok = ParsePipl(static_cast<const uint8_t*>(bytes), size, out, error);
  }
  // Released only after ParsePipl returns, because the locked resource bytes live in the loaded
  // module.
  FreeLibrary(module);
  return ok;
}

}  // namespace fxhost
