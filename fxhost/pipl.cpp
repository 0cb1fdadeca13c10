#include "fxhost/pipl.h"

#include <windows.h>

#include <cstring>

namespace fxhost {

namespace {

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Four-character codes are stored as 32-bit little-endian values.
std::string FourCC(uint32_t v) {
  char c[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  return std::string(c, 4);
}

}  // namespace

uint32_t PiplProperty::AsU32() const { return data.size() >= 4 ? ReadU32(data.data()) : 0; }

std::string PiplProperty::AsPascal() const {
  if (data.empty()) return {};
  size_t n = data[0];
  if (n + 1 > data.size()) n = data.size() - 1;
  return std::string(reinterpret_cast<const char*>(data.data()) + 1, n);
}

std::string PiplProperty::AsCString() const {
  const char* p = reinterpret_cast<const char*>(data.data());
  return std::string(p, strnlen(p, data.size()));
}

std::string PiplProperty::AsFourCC() const { return FourCC(AsU32()); }

bool ParsePipl(const uint8_t* bytes, size_t size, std::vector<PiplProperty>* out, std::string* error) {
  out->clear();
  if (size < 10) {
    *error = "property list shorter than its header";
    return false;
  }
  uint32_t count = ReadU32(bytes + 6);
  size_t pos = 10;
  for (uint32_t i = 0; i < count; ++i) {
    if (size - pos < 16) {
      *error = "property " + std::to_string(i) + " header cut short";
      return false;
    }
    PiplProperty p;
    p.vendor = FourCC(ReadU32(bytes + pos));
    p.key = FourCC(ReadU32(bytes + pos + 4));
    p.id = static_cast<int32_t>(ReadU32(bytes + pos + 8));
    uint32_t length = ReadU32(bytes + pos + 12);
    pos += 16;
    if (length > size - pos) {
      *error = "property " + p.key + " runs past the end";
      return false;
    }
    p.data.assign(bytes + pos, bytes + pos + length);
    pos += (length + 3u) & ~3u;
    out->push_back(std::move(p));
    if (pos > size) pos = size;
  }
  return true;
}

bool ReadPiplFromFile(const std::wstring& path, std::vector<PiplProperty>* out, std::string* error) {
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    *error = "cannot open the plug-in file";
    return false;
  }
  bool ok = false;
  HRSRC res = FindResourceExW(module, L"PIPL", MAKEINTRESOURCEW(16000),
                              MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  if (!res) {
    *error = "no PIPL resource 16000 (language 1033)";
  } else {
    HGLOBAL data = LoadResource(module, res);
    const void* bytes = data ? LockResource(data) : nullptr;
    DWORD size = SizeofResource(module, res);
    if (!bytes)
      *error = "cannot load the PIPL resource";
    else
      ok = ParsePipl(static_cast<const uint8_t*>(bytes), size, out, error);
  }
  FreeLibrary(module);
  return ok;
}

}  // namespace fxhost
