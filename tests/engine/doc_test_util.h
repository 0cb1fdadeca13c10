// Helpers shared by the document tests: an image builder for hand-made
// records and a deep comparison of flares.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/flare_document.h"
#include "engine/flare_format.h"

namespace lvtest {

// Builds an "LVP" image record by record.
class Image {
 public:
  // The image opens with the three letters and a version byte (3 by default); records follow.
  explicit Image(uint8_t version = 3) : bytes_{'L', 'V', 'P', version} {}
  Image& Raw(const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
    return *this;
  }
  // Little-endian: 3000 (0x0BB8) is written as B8 then 0B.
  Image& U16(uint16_t v) {
    bytes_.push_back(uint8_t(v));
    bytes_.push_back(uint8_t(v >> 8));
    return *this;
  }
  // Each record is a 16-bit tag, a 16-bit payload length, then the payload, so a payload is at
  // most 65535 bytes.
  Image& Record(uint16_t tag, const void* payload, uint16_t n) {
    U16(tag).U16(n);
    return Raw(payload, n);
  }
  Image& Int(uint16_t tag, int32_t v) {
    // Four little-endian bytes. The top byte shifts an unsigned copy, so a negative v does not
    // depend on signed right shift.
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(uint32_t(v) >> 24)};
    return Record(tag, b, 4);
  }
  Image& Byte(uint16_t tag, uint8_t v) { return Record(tag, &v, 1); }
  // A one-byte zero record used for the structural tags: 3000 and 4000 around globals, 1000 ending
  // an element, 2000 ending a value.
  Image& Marker(uint16_t tag) { return Byte(tag, 0); }
  Image& Globals() { return Marker(3000); }
  Image& EndGlobals() { return Marker(4000); }
  Image& Element(int32_t type) { return Int(1, type); }
  Image& EndElement() { return Marker(1000); }
  // A value is tag 50 for the id, 51 for the kind and 52 for 32 value bytes, closed by a 2000
  // marker.
  Image& Value(int32_t id, int32_t kind, const FlareValue& v) {
    Int(50, id).Int(51, kind);
    Record(52, v.bytes, 32);
    return Marker(2000);
  }
  Image& Float(int32_t id, float f) {
    FlareValue v;
    // Zeroes the rest of the union so the unused bytes in the image are deterministic.
    std::memset(&v, 0, sizeof v);
    v.f = f;
    return Value(id, kParamFloat, v);
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  const uint8_t* data() const { return bytes_.data(); }

 private:
  std::vector<uint8_t> bytes_;
};

inline FlareValue ZeroValue() {
  FlareValue v;
  std::memset(&v, 0, sizeof v);
  return v;
}

inline std::vector<uint8_t> Flatten(const Flare& f) {
  // The buffer is sized by FlareFlatSize. A FlattenFlare failure is a non-fatal expectation, and
  // the buffer is still returned.
  std::vector<uint8_t> out(FlareFlatSize(&f));
  EXPECT_EQ(FlattenFlare(&f, out.data(), out.size()), kFlareOk);
  return out;
}

inline int32_t Read(Flare* f, const std::vector<uint8_t>& bytes, const TextureNameLists* t = nullptr) {
  return UnflattenFlare(f, bytes.data(), bytes.size(), t);
}

// Compares in list order by id, kind, name and the first 32 value bytes, and reports only the
// first differing index.
inline ::testing::AssertionResult ParamsEqual(const std::vector<FlareParam>& a, const std::vector<FlareParam>& b) {
  if (a.size() != b.size())
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].id != b[i].id || a[i].kind != b[i].kind || a[i].name != b[i].name ||
        std::memcmp(a[i].value.bytes, b[i].value.bytes, 32) != 0)
      return ::testing::AssertionFailure() << "parameter " << i << " (id " << a[i].id << ") differs";
  }
  return ::testing::AssertionSuccess();
}

// Checks globals first, then the element count, then each element's header and parameters. The
// failure message gains where the difference was found.
inline ::testing::AssertionResult FlaresEqual(const Flare& a, const Flare& b) {
  auto r = ParamsEqual(a.params, b.params);
  if (!r) return r << " in the global list";
  if (a.elements.size() != b.elements.size())
    return ::testing::AssertionFailure() << "stacks of " << a.elements.size() << " and " << b.elements.size();
  for (size_t i = 0; i < a.elements.size(); ++i) {
    const FlareElement& x = *a.elements[i];
    const FlareElement& y = *b.elements[i];
    if (x.type != y.type || x.hidden != y.hidden || x.solo != y.solo ||
        std::memcmp(x.name, y.name, sizeof x.name) != 0)
      return ::testing::AssertionFailure() << "element " << i << " header differs";
    r = ParamsEqual(x.params, y.params);
    if (!r) return r << " in element " << i;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace lvtest
