/*
 * Turns a plug-in's property list, a little-endian byte block, into vendor, key, id and data
 * records, and decodes a record's data as a number, a version, a Pascal or C string or a
 * four-character code. ParsePipl fills the vector, FindProperty looks up records of vendor "8BIM",
 * and AcceptPlugin uses both to judge whether the list describes an effect this host can load.
 */
#include "fxhost/pipl.h"

#include <cstring>

namespace fxhost {

namespace {

// The first byte is the lowest, so the bytes 01 00 00 00 read as 1.
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

// Four-character codes are stored as 32-bit little-endian values.
std::string FourCC(uint32_t v) {
  // Because the value was read little-endian, the last stored byte becomes the first character.
  char c[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  return std::string(c, 4);
}

}  // namespace

uint32_t PiplProperty::AsU32() const {
  return data.size() >= 4 ? ReadU32(data.data()) : 0;
}

uint16_t PiplProperty::AsU16() const {
  return data.size() >= 2 ? ReadU16(data.data()) : 0;
}

PiplVersion PiplProperty::AsVersion() const {
  if (data.size() < 4) return {};
  return {ReadU16(data.data()), ReadU16(data.data() + 2)};
}

std::string PiplProperty::AsPascal() const {
  if (data.empty()) return {};
  // The first byte holds the length; a length past the data is cut to what is there, so a length
  // byte of 10 with 6 data bytes gives 5 characters.
  size_t n = data[0];
  if (n + 1 > data.size()) n = data.size() - 1;
  return std::string(reinterpret_cast<const char*>(data.data()) + 1, n);
}

std::string PiplProperty::AsCString() const {
  if (data.empty()) return {};
  const char* p = reinterpret_cast<const char*>(data.data());
  // Without a NUL the string stops at the data's end.
  return std::string(p, strnlen(p, data.size()));
}

std::string PiplProperty::AsFourCC() const {
  return FourCC(AsU32());
}

bool ParsePipl(const uint8_t* bytes, size_t size, std::vector<PiplProperty>* out, std::string* error) {
  out->clear();
  // The header is 10 bytes: a 2-byte resource version, a 4-byte list version and a 4-byte count.
  if (size < 10) {
    *error = "property list shorter than its header";
    return false;
  }
  if (ReadU16(bytes) != 1 || ReadU32(bytes + 2) != 0) {
    *error = "property list header is not resource version 1, list version 0";
    return false;
  }
  const uint32_t count = ReadU32(bytes + 6);
  size_t pos = 10;
  for (uint32_t i = 0; i < count; ++i) {
    // Every step keeps pos at most size, so this subtraction cannot wrap.
    if (size - pos < 16) {
      *error = "property " + std::to_string(i) + " header cut short";
      // A failed parse leaves the vector empty, never half filled.
      out->clear();
      return false;
    }
    PiplProperty p;
    p.vendor = FourCC(ReadU32(bytes + pos));
    p.key = FourCC(ReadU32(bytes + pos + 4));
    p.id = static_cast<int32_t>(ReadU32(bytes + pos + 8));
    const uint32_t length = ReadU32(bytes + pos + 12);
    pos += 16;
    if (length % 4 != 0) {
      *error = "property " + p.key + " has a length not padded to 4 bytes";
      out->clear();
      return false;
    }
    // Written as a subtraction so that pos + length cannot overflow.
    if (length > size - pos) {
      *error = "property " + p.key + " runs past the end";
      out->clear();
      return false;
    }
    p.data.assign(bytes + pos, bytes + pos + length);
    pos += length;
    out->push_back(std::move(p));
  }
  return true;
}

const PiplProperty* FindProperty(const std::vector<PiplProperty>& props, const char* key) {
  for (const PiplProperty& p : props)
    if (p.vendor == "8BIM" && p.key == key) return &p;
  return nullptr;
}

std::string VersionText(PiplVersion v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor);
}

bool AcceptPlugin(const std::vector<PiplProperty>& props, std::string* reason) {
  const PiplProperty* kind = FindProperty(props, "kind");
  if (!kind || kind->AsFourCC() != "eFKT") {
    *reason = "the property list does not name an effect";
    return false;
  }
  const PiplProperty* entry = FindProperty(props, "8664");
  if (!entry || entry->AsCString().empty()) {
    *reason = "the property list names no entry point for 64-bit Windows";
    return false;
  }
  const PiplProperty* interface_version = FindProperty(props, "ePVR");
  // The major version must match exactly; any minor version passes.
  if (!interface_version || interface_version->data.size() < 4 ||
      interface_version->AsVersion().major != kHostInterfaceMajor) {
    *reason = "plug-in interface version " +
              (interface_version ? VersionText(interface_version->AsVersion()) : std::string("missing")) + " is not " +
              std::to_string(kHostInterfaceMajor) + ".x";
    return false;
  }
  const PiplProperty* spec = FindProperty(props, "eSVR");
  if (!spec || spec->data.size() < 4) {
    *reason = "the property list has no effect specification version";
    return false;
  }
  const PiplVersion v = spec->AsVersion();
  // A list with host spec 13.5 accepts 12.9 or 13.5 and rejects 13.6.
  if (v.major > kHostEffectSpecVersion.major ||
      (v.major == kHostEffectSpecVersion.major && v.minor > kHostEffectSpecVersion.minor)) {
    *reason = "effect specification version " + VersionText(v) + " is newer than this host's " +
              VersionText(kHostEffectSpecVersion);
    return false;
  }
  return true;
}

}  // namespace fxhost
