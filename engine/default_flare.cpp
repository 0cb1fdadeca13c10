// The built-in default flare, built from its table rather than
// held as an image: the values that differ from the factory defaults,
// element by element.
#include <cstdint>
#include <new>

#include "engine/element_factory.h"
#include "engine/flare_format.h"

namespace {

// One stored value, read by the kind of the parameter with the id:
// Float x; Point (x, y); Choice index and Color word i.
struct ValueRow {
  int32_t id;
  float x, y;
  int32_t i;
};
constexpr ValueRow V(int32_t id, float x) { return {id, x, 0, 0}; }
constexpr ValueRow P(int32_t id, float x, float y) { return {id, x, y, 0}; }
constexpr ValueRow I(int32_t id, int32_t i) { return {id, 0, 0, i}; }

struct ValueSpan {
  const ValueRow* rows;
  size_t count;
};
template <size_t N>
constexpr ValueSpan S(const ValueRow (&r)[N]) {
  return {r, N};
}

// Ids used below: 0 Brightness, 1 Scale, 2 Distance, 4 Color 1, 5 Rotation,
// 7 Color Source, 11 Shape Type, 12 Polygon Sides, 13 Spread, 14 Number of
// Objects, 15 Scale Random, 16 Brightness Random, 17 Smoothness, 18 Random
// Seed, 29 Gamma, 35 Color Random, 52 Complexity, 61 Spread Random, 65
// Spacing Random, 67 Thickness, 69 Length, 87 Shape Orientation, 94 Length
// Random, 102 Color 2, 111 Thickness Random.
const ValueRow kGlint1[] = {V(52, 18.199999f), V(69, 100), V(67, 23.5f), V(65, 50)};
const ValueRow kGlow2[] = {V(0, 100), V(1, 6), V(29, 0.40000004f)};
const ValueRow kGlow3[] = {V(0, 139.5f), V(1, 15), I(7, 1), I(4, 0x5F4C3D)};
const ValueRow kIris4[] = {V(0, 50),    V(1, 38.5f), I(7, 1),  I(4, 0x7C4409),      V(35, 48),
                           V(61, 40),   V(14, 20),   V(15, 50), V(16, 50),          V(18, 5015.004f),
                           I(11, 1),    V(87, 0),    V(12, 5),  V(17, 100)};
const ValueRow kIris5[] = {V(1, 107), V(18, 5003.4023f)};
const ValueRow kIris6[] = {V(0, 203.5f), V(1, 11.5f), P(2, 99.5f, 0), I(7, 1),  I(4, 0x5A8339),    V(35, 0),
                           V(13, 22),    V(61, 0),    V(14, 5),       V(15, 50), V(16, 50),         V(18, 5004.401f),
                           I(11, 1),     V(87, 0),    V(12, 5),       V(17, 60)};
const ValueRow kIris7[] = {V(0, 224.5f), V(1, 9.5f), P(2, 303.5f, 0), I(4, 0xCF6082), V(18, 5000)};
const ValueRow kIris8[] = {V(0, 126), V(1, 20.5f), P(2, 82.5f, 0), I(4, 0x684226), V(18, 5000)};
const ValueRow kSpikeBall9[] = {V(0, 100),  V(5, 153.5f),      I(7, 1),    I(4, 0x342821), I(102, 0x47210B),
                                V(52, 19.199993f), V(69, 146), V(94, 68),  V(67, 100),     V(111, 71.5f),
                                V(16, 25),  V(65, 6.5f)};

// "As element N, except ...": the base rows, then the differences.
struct DefaultElement {
  int32_t type;
  ValueSpan base, diff;
};
const DefaultElement kDefaultStack[] = {
    {kElementGlint, S(kGlint1), {nullptr, 0}},
    {kElementGlow, S(kGlow2), {nullptr, 0}},
    {kElementGlow, S(kGlow3), {nullptr, 0}},
    {kElementMultiIris, S(kIris4), {nullptr, 0}},
    {kElementMultiIris, S(kIris4), S(kIris5)},
    {kElementMultiIris, S(kIris6), {nullptr, 0}},
    {kElementMultiIris, S(kIris6), S(kIris7)},
    {kElementMultiIris, S(kIris6), S(kIris8)},
    {kElementSpikeBall, S(kSpikeBall9), {nullptr, 0}},
};

constexpr int32_t kDefaultGlobalColor = 0xB8B0A1;

void Apply(FlareElement* e, ValueSpan values) {
  for (size_t k = 0; k < values.count; ++k) {
    const ValueRow& r = values.rows[k];
    FlareParam* p = FindParam(e, r.id);
    if (p == nullptr) continue;
    switch (p->kind) {
      case kParamFloat: p->value.f = r.x; break;
      case kParamPoint: p->value.point.x = r.x; p->value.point.y = r.y; break;
      case kParamChoice: p->value.index = r.i; break;
      case kParamColor: p->value.color.color = r.i; break;
      default: break;
    }
  }
}

}  // namespace

int32_t BuildDefaultFlare(Flare* flare) {
  if (!IsUsableFlare(flare)) return kFlareError;
  ClearElements(flare);
  ResetParamsToDefaults(&flare->params);
  if (FlareParam* color = FindParam(flare, 4)) color->value.color.color = kDefaultGlobalColor;
  for (const DefaultElement& d : kDefaultStack) {
    FlareElement* e = AddElement(flare, d.type);
    if (e == nullptr) {
      ClearElements(flare);
      return kFlareOutOfMemory;
    }
    Apply(e, d.base);
    Apply(e, d.diff);
  }
  return kFlareOk;
}

int32_t CreateDefaultFlare(const FlareHostMemory* host, void** outHandle) {
  if (host == nullptr || outHandle == nullptr || host->newHandle == nullptr || host->lockHandle == nullptr ||
      host->unlockHandle == nullptr || host->disposeHandle == nullptr)
    return kFlareError;
  void* handle = host->newHandle(host->context, sizeof(Flare));
  if (handle == nullptr) return kFlareOutOfMemory;
  void* memory = host->lockHandle(host->context, handle);
  if (memory == nullptr || reinterpret_cast<uintptr_t>(memory) % alignof(Flare) != 0) {
    if (memory != nullptr) host->unlockHandle(host->context, handle);
    host->disposeHandle(host->context, handle);
    return kFlareError;
  }
  int32_t status = kFlareOk;
  Flare* flare = nullptr;
  try {
    flare = new (memory) Flare();
    status = BuildDefaultFlare(flare);
  } catch (const std::bad_alloc&) {
    status = kFlareOutOfMemory;
  }
  if (status != kFlareOk) {
    if (flare != nullptr) flare->~Flare();
    host->unlockHandle(host->context, handle);
    host->disposeHandle(host->context, handle);
    return status;
  }
  host->unlockHandle(host->context, handle);
  *outHandle = handle;
  return kFlareOk;
}
