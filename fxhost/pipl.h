// The property list resource ("PIPL", id 16000) that the host reads from an
// effect plug-in before it calls it, decoded as the host decodes it on
// Windows, and the host's decision whether it can load the plug-in.
//
// Encoding (all numbers little-endian): int16 resource version 1, int32 list
// version 0, int32 property count; then per property the vendor code and the
// key code (four-character codes stored as 32-bit values, so their bytes
// appear reversed), int32 id, int32 data length padded to a multiple of 4,
// the data and its padding. Names are Pascal strings (a length byte first),
// the entry point's name a C string, versions two 16-bit words major first.
//
// Portable: no window header; the module reader is in pipl_module.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fxhost {

struct PiplVersion {
  uint16_t major = 0;
  uint16_t minor = 0;
  bool operator==(const PiplVersion& o) const { return major == o.major && minor == o.minor; }
};

struct PiplProperty {
  std::string vendor;  // four characters, in reading order ("8BIM")
  std::string key;     // four characters ("kind", "name", "eGLO", ...)
  int32_t id = 0;
  std::vector<uint8_t> data;  // as stored, padding included

  uint32_t AsU32() const;         // first four bytes, little-endian
  uint16_t AsU16() const;         // first two bytes, little-endian
  PiplVersion AsVersion() const;  // two 16-bit words, major first
  std::string AsPascal() const;   // length-prefixed text
  std::string AsCString() const;  // NUL-terminated text
  std::string AsFourCC() const;   // a four-character code value
};

// Parses the raw resource; false on malformed bytes (a header other than
// resource version 1 and list version 0, a property cut short, a length
// that is not padded to 4).
bool ParsePipl(const uint8_t* bytes, size_t size, std::vector<PiplProperty>* out, std::string* error);

// The first property with `key` (vendor "8BIM"), or null.
const PiplProperty* FindProperty(const std::vector<PiplProperty>& props, const char* key);

// What this host implements of the effect interface.
constexpr uint16_t kHostInterfaceMajor = 2;  // plug-in interface 2.x
constexpr PiplVersion kHostEffectSpecVersion{13, 25};

// The host's check before it calls anything: an effect whose property list
// names the 64-bit Windows entry point, a plug-in interface version 2.x and
// an effect specification version no newer than the host's. False with the
// reason otherwise.
bool AcceptPlugin(const std::vector<PiplProperty>& props, std::string* reason);

// "13.25" for a version.
std::string VersionText(PiplVersion v);

}  // namespace fxhost
