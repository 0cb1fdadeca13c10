// Reads the property list resource that the host reads from an effect
// plug-in before calling it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fxhost {

struct PiplProperty {
  std::string vendor;  // four characters, in reading order ("8BIM")
  std::string key;     // four characters ("kind", "name", "eGLO", ...)
  int32_t id = 0;
  std::vector<uint8_t> data;  // as stored, padding included

  uint32_t AsU32() const;          // first four bytes, little-endian
  std::string AsPascal() const;    // length-prefixed text
  std::string AsCString() const;   // NUL-terminated text
  std::string AsFourCC() const;    // a four-character code value
};

// Parses the raw resource; false on malformed bytes.
bool ParsePipl(const uint8_t* bytes, size_t size, std::vector<PiplProperty>* out, std::string* error);

// Loads the resource of type "PIPL", id 16000, language 1033 from a module
// file (as data, without running it) and parses it.
bool ReadPiplFromFile(const std::wstring& path, std::vector<PiplProperty>* out, std::string* error);

}  // namespace fxhost
