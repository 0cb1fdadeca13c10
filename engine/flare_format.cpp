/*
 * Converts a Flare to and from the tagged byte image. FlatSize64 adds up fixed record sizes, and
 * FlattenFlare writes the header, the global list and every non-null element through Writer.
 * ReadFlareImage checks the 4-byte header, and ReadRecords then replays the records into a
 * temporary Flare. ReadRecords keeps a current target (an element or the globals) and a current
 * parameter, which marker records set and clear. Only values whose id and kind match a parameter
 * the factory built are stored, and FixUpValue then brings each into range.
 */
#include "engine/flare_format.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "engine/element_factory.h"

namespace {

enum Tag : uint16_t {
  kTagElement = 1,
  kTagName = 2,
  kTagHidden = 3,
  kTagSolo = 4,
  kTagParamId = 50,
  kTagParamKind = 51,
  kTagParamValue = 52,
  kTagEndElement = 1000,
  kTagEndParam = 2000,
  kTagGlobals = 3000,
  kTagEndGlobals = 4000,
};

constexpr uint8_t kVersion = 3;
constexpr int32_t kRetiredColorSourceId = 91;  // what older files store for "Color Source"
constexpr uint64_t kHeaderBytes = 4 + 5 + 5;          // magic+version, 3000, 4000
// Each record is a 4-byte head plus its payload. The two 8-byte int records, the 36-byte value
// record and the 5-byte end marker give 57. The type record, the 68-byte name record, two flag
// records and the end marker give 91.
constexpr uint64_t kParamBytes = 8 + 8 + 36 + 5;      // 50, 51, 52, 2000
constexpr uint64_t kElementBytes = 8 + 68 + 5 + 5 + 5;  // 1, 2, 3, 4, 1000
static_assert(kParamBytes == 57 && kElementBytes == 91 && kHeaderBytes == 14, "record sizes of the flare byte format");

// ---------------------------------------------------------------------------
// Writing

class Writer {
 public:
  // Writer does no bounds checks. FlattenFlare first makes sure the buffer holds FlareFlatSize
  // bytes.
  explicit Writer(uint8_t* out) : p_(out) {}
  void Bytes(const void* src, size_t n) {
    std::memcpy(p_, src, n);
    p_ += n;
  }
  void U16(uint16_t v) {
    *p_++ = static_cast<uint8_t>(v);
    *p_++ = static_cast<uint8_t>(v >> 8);
  }
  // Values are stored little-endian, low byte first, whatever the host byte order.
  void I32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int s = 0; s < 32; s += 8) *p_++ = static_cast<uint8_t>(u >> s);
  }
  void Head(uint16_t tag, uint16_t length) {
    U16(tag);
    U16(length);
  }
  // A marker is a record with a one-byte zero payload, so it still takes 5 bytes.
  void Marker(uint16_t tag) {
    Head(tag, 1);
    *p_++ = 0;
  }
  void Int(uint16_t tag, int32_t v) {
    Head(tag, 4);
    I32(v);
  }
  void Byte(uint16_t tag, uint8_t v) {
    Head(tag, 1);
    *p_++ = v;
  }
  void Params(const std::vector<FlareParam>& params) {
    for (const FlareParam& p : params) {
      Int(kTagParamId, p.id);
      Int(kTagParamKind, p.kind);
      Head(kTagParamValue, 32);
      Bytes(p.value.bytes, 32);
      Marker(kTagEndParam);
    }
  }

 private:
  uint8_t* p_;
};

uint64_t FlatSize64(const Flare* flare) {
  // Example: 26 globals and an empty stack give 14 + 57 x 26 = 1496 bytes. The sum is 64-bit, so a
  // huge stack cannot wrap before FlareFlatSize checks the 32-bit limit.
  uint64_t size = kHeaderBytes + kParamBytes * flare->params.size();
  for (const auto& e : flare->elements)
    if (e) size += kElementBytes + kParamBytes * e->params.size();
  return size;
}

// ---------------------------------------------------------------------------
// Reading

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int32_t ReadI32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                              (uint32_t(p[3]) << 24));
}

bool Ranged(float lo, float hi) { return lo < hi; }

// Example with limits 0 and 1000: 1500 becomes 1000 and an infinity is clamped too. With equal
// limits, -7 stays and an infinity becomes def. NaN becomes def in both cases.
float Bring(float v, float def, float lo, float hi) {
  if (std::isnan(v)) return def;
  if (Ranged(lo, hi)) return v < lo ? lo : (v > hi ? hi : v);
  return std::isinf(v) ? def : v;
}

// Counts the separators plus one: "a|b|c" gives 3, and a null or empty text gives 1, so index 0 is
// always allowed.
int32_t ChoiceCount(const char* labels) {
  if (labels == nullptr) return 1;
  int32_t n = 1;
  for (const char* c = labels; *c; ++c)
    if (*c == '|') ++n;
  return n;
}

}  // namespace

bool EqualNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
    // The strings match only when equal bytes reach NUL together. A shorter string differs at its
    // terminator.
    if (x == 0) return true;
  }
}

namespace {

// Returns the first index whose name matches ignoring ASCII case, or -1 for a null list set or no
// match.
int32_t FindTexture(const TextureNameLists* lists, bool lens, const char* name) {
  if (lists == nullptr) return -1;
  const int32_t n = lists->Count(lens);
  for (int32_t i = 0; i < n; ++i) {
    const char* entry = lists->Name(lens, i);
    if (entry != nullptr && EqualNoCase(entry, name)) return i;
  }
  return -1;
}

void ResolveTexture(FlareParam* p, const TextureNameLists* lists) {
  auto& t = p->value.texture;
  // The stored 24-byte name may lack a terminator, so the last byte is forced to NUL before the
  // search.
  t.name[kTextureNameBytes - 1] = 0;
  t.index = 0;
  const bool lens = p->def.texture.useLensList != 0;
  int32_t found = FindTexture(lists, lens, t.name);
  if (found < 0) {
    // On a miss the name is cut at " (U)" and the rest of the field is zeroed. The shortened name
    // is both searched and kept as the stored name.
    if (char* cut = std::strstr(t.name, " (U)")) {
      std::memset(cut, 0, static_cast<size_t>(t.name + kTextureNameBytes - cut));
      found = FindTexture(lists, lens, t.name);
    }
  }
  // Index 0 stays both when nothing matched and when the match is entry 0.
  if (found > 0) t.index = found;
}

// Brings a freshly read value block into the range its parameter allows.
void FixUpValue(FlareParam* p, const TextureNameLists* lists) {
  FlareValue& v = p->value;
  switch (p->kind) {
    case kParamFloat:
      v.f = Bring(v.f, p->def.f.defaultValue, p->def.f.minValue, p->def.f.maxValue);
      break;
    case kParamPoint:
      v.point.x = Bring(v.point.x, p->def.point.defaultX, p->def.point.minValue, p->def.point.maxValue);
      v.point.y = Bring(v.point.y, p->def.point.defaultY, p->def.point.minValue, p->def.point.maxValue);
      break;
    case kParamChoice: {
      const int32_t count = ChoiceCount(p->def.choice.choices);
      if (v.index < 0) v.index = 0;
      // Example with three labels: -3 becomes 0 and 5 becomes 2.
      if (v.index >= count) v.index = count - 1;
      break;
    }
    case kParamCheckbox:
      // Any nonzero state becomes 1. check.second is left as read.
      v.check.state = v.check.state != 0 ? 1 : 0;
      break;
    case kParamTexture:
      ResolveTexture(p, lists);
      break;
    case kParamGroup:
      std::memset(v.bytes, 0, sizeof v.bytes);  // a header carries no value
      break;
    default:
      break;
  }
}

bool KindsFit(int32_t stored, int32_t current) {
  // Float and Point accept each other because both start with a float at offset 0. The copied
  // block is then range-checked under the parameter's current kind.
  const bool storedNumeric = stored == kParamFloat || stored == kParamPoint;
  const bool currentNumeric = current == kParamFloat || current == kParamPoint;
  return stored == current || (storedNumeric && currentNumeric);
}

// Reads the records of an image (after its 4-byte header) into `flare`.
EngineStatus ReadRecords(Flare* flare, const uint8_t* data, size_t length, const TextureNameLists* textures) {
  FlareElement* target = nullptr;  // element (or the flare) that records 2..52 address
  FlareParam* param = nullptr;     // selected by the target's own record 50
  size_t pos = 0;
  while (pos < length) {
    if (length - pos < 4) return EngineStatus::kRecordHeaderPastEnd;
    const uint16_t tag = ReadU16(data + pos);
    const size_t n = ReadU16(data + pos + 2);
    pos += 4;
    // Comparing n with the bytes left, instead of computing pos + n, keeps the check from
    // overflowing.
    if (n > length - pos) return EngineStatus::kRecordPayloadPastEnd;
    const uint8_t* payload = data + pos;
    pos += n;

    switch (tag) {
      case kTagElement: {
        // Each field check only requires the bytes it reads. A longer payload is accepted and its
        // extra bytes are ignored.
        if (n < 4) return EngineStatus::kFieldTooShort;
        const int32_t type = ReadI32(payload);
        target = nullptr;
        param = nullptr;
        // An unknown type leaves target null, so that element's name, flags and parameters are
        // read and dropped until the next element record.
        if (!IsElementType(type)) break;  // its records are skipped
        // The limit is checked before AddElement, so it bounds what the image can make the reader
        // allocate.
        if (flare->elements.size() >= kMaxFlareElements) return EngineStatus::kTooManyElements;
        target = AddElement(flare, type);
        if (target == nullptr) return EngineStatus::kOutOfMemory;
        break;
      }
      case kTagName:
        if (target != nullptr && n > 0) {
          // A payload shorter than the field is terminated right after its bytes. A payload of 64
          // bytes or more is cut to 63 characters plus NUL.
          const size_t copy = n < kNameBytes ? n : kNameBytes;
          std::memcpy(target->name, payload, copy);
          target->name[copy < kNameBytes ? copy : kNameBytes - 1] = 0;
        }
        break;
      case kTagHidden:
      case kTagSolo:
        if (n < 1) return EngineStatus::kFieldTooShort;
        if (target != nullptr) (tag == kTagHidden ? target->hidden : target->solo) = payload[0] != 0 ? 1 : 0;
        break;
      case kTagParamId: {
        if (n < 4) return EngineStatus::kFieldTooShort;
        param = nullptr;
        if (target != nullptr) {
          int32_t id = ReadI32(payload);
          // Files that still carry the retired Color Source id are remapped before the search, so
          // their value still lands.
          if (id == kRetiredColorSourceId) id = pid::kColorSource;
          param = FindParam(target, id);
        }
        break;
      }
      case kTagParamKind:
        if (n < 4) return EngineStatus::kFieldTooShort;
        // A kind that does not fit drops the selection, so the following value record is ignored.
        if (param != nullptr && !KindsFit(ReadI32(payload), param->kind)) param = nullptr;
        break;
      case kTagParamValue:
        if (n < 32) return EngineStatus::kFieldTooShort;
        if (param != nullptr) {
          std::memcpy(param->value.bytes, payload, 32);
          FixUpValue(param, textures);
        }
        break;
      case kTagEndParam:
        param = nullptr;
        break;
      case kTagEndElement:
      case kTagEndGlobals:
        target = nullptr;
        param = nullptr;
        break;
      case kTagGlobals:
        // Inside the globals section, records 2 to 52 address the flare itself, so a stored name
        // or flag there changes the flare's own header.
        target = flare;
        param = nullptr;
        break;
      default:  // unknown tags are skipped by their length
        break;
    }
  }
  return EngineStatus::kOk;
}

}  // namespace

uint32_t FlareFlatSize(const Flare* flare) {
  if (!IsUsableFlare(flare)) return 0;
  const uint64_t size = FlatSize64(flare);
  // A size that does not fit in 32 bits is reported as 0, which FlattenFlare treats as an error.
  return size > UINT32_MAX ? 0 : static_cast<uint32_t>(size);
}

int32_t FlattenFlare(const Flare* flare, void* out, size_t outSize) {
  const uint32_t size = FlareFlatSize(flare);
  if (size == 0 || out == nullptr || outSize < size) return kFlareError;
  Writer w(static_cast<uint8_t*>(out));
  // The magic has no terminator: three letters and then the version byte.
  w.Bytes("LVP", 3);
  w.Bytes(&kVersion, 1);
  w.Marker(kTagGlobals);
  w.Params(flare->params);
  w.Marker(kTagEndGlobals);
  for (const auto& e : flare->elements) {
    if (!e) continue;
    w.Int(kTagElement, e->type);
    w.Head(kTagName, kNameBytes);
    w.Bytes(e->name, kNameBytes);
    w.Byte(kTagHidden, e->hidden);
    w.Byte(kTagSolo, e->solo);
    w.Params(e->params);
    w.Marker(kTagEndElement);
  }
  return kFlareOk;
}

EngineStatus ReadFlareImage(Flare* flare, const void* bytes, size_t length, const TextureNameLists* textures) {
  // A null pointer with length 0 passes here and is refused as too short below, before any byte is
  // read.
  if (!IsUsableFlare(flare) || (bytes == nullptr && length > 0)) return EngineStatus::kBadArgument;
  if (length < 4) return EngineStatus::kImageTooShort;
  const uint8_t* data = static_cast<const uint8_t*>(bytes);
  if (std::memcmp(data, "LVP", 3) != 0) return EngineStatus::kNotAFlareImage;
  if (data[3] != kVersion) return EngineStatus::kUnknownVersion;
  try {
    // Parse into a temporary holding the flare's own header and global list.
    Flare temp;
    std::memcpy(temp.name, flare->name, sizeof temp.name);
    temp.type = flare->type;
    temp.hidden = flare->hidden;
    temp.solo = flare->solo;
    // The parse works on a copy of the flare's global list, so stored values merge into it and
    // globals missing from the image keep theirs. The globals built by temp's own constructor are
    // replaced.
    temp.params = flare->params;
    const EngineStatus status = ReadRecords(&temp, data + 4, length - 4, textures);
    if (status != EngineStatus::kOk) return status;
    // Commit: nothing below allocates. The old stack dies with `temp`.
    std::memcpy(flare->name, temp.name, sizeof flare->name);
    flare->type = temp.type;
    flare->hidden = temp.hidden;
    flare->solo = temp.solo;
    flare->params.swap(temp.params);
    // The old stack moves into temp and is deleted when temp leaves scope.
    flare->elements.swap(temp.elements);
  } catch (const std::bad_alloc&) {
    return EngineStatus::kOutOfMemory;
  }
  return EngineStatus::kOk;
}

int32_t UnflattenFlare(Flare* flare, const void* bytes, size_t length, const TextureNameLists* textures) {
  // HostStatus reduces the detailed status to the host codes that UnflattenFlare reports.
  return HostStatus(ReadFlareImage(flare, bytes, length, textures));
}
