// The built-in default flare, built from its table rather than
// held as an image: the values that differ from the factory defaults,
// element by element.
#include <cstdint>
#include <new>

#include "engine/element_factory.h"
#include "engine/flare_format.h"
#include "engine/param_ids.h"

namespace {

// One stored value, read by the kind of the parameter with the id:
// Float x; Point (x, y); Choice index and Color word i.
struct ValueRow {
  int32_t id;
  float x, y;
  int32_t i;
};
// Each helper zeroes the fields its kind leaves unused.
constexpr ValueRow V(int32_t id, float x) { return {id, x, 0, 0}; }
constexpr ValueRow P(int32_t id, float x, float y) { return {id, x, y, 0}; }
constexpr ValueRow I(int32_t id, int32_t i) { return {id, 0, 0, i}; }

struct ValueSpan {
  const ValueRow* rows;
  size_t count;
};
// S takes the count from the array's type, so a table can grow without any count being edited.
template <size_t N>
constexpr ValueSpan S(const ValueRow (&r)[N]) {
  return {r, N};
}

// Tables hold only the values that differ from a new element's defaults.
const ValueRow kGlint1[] = {V(pid::kComplexity, 18.199999f), V(pid::kLength, 100), V(pid::kThickness, 23.5f),
                            V(pid::kSpacingRandom, 50)};
const ValueRow kGlow2[] = {V(pid::kBrightness, 100), V(pid::kScale, 6), V(pid::kGamma, 0.40000004f)};
const ValueRow kGlow3[] = {V(pid::kBrightness, 139.5f), V(pid::kScale, 15), I(pid::kColorSource, 1),
                           I(pid::kColor, 0x5F4C3D)};
const ValueRow kIris4[] = {V(pid::kBrightness, 50),  V(pid::kScale, 38.5f),    I(pid::kColorSource, 1),
                           I(pid::kColor, 0x7C4409), V(pid::kColorRandom, 48), V(pid::kSpreadRandom, 40),
                           V(pid::kObjectCount, 20), V(pid::kScaleRandom, 50), V(pid::kBrightnessRandom, 50),
                           V(pid::kSeed, 5015.004f), I(pid::kShapeType, 1),    V(pid::kShapeOrientation, 0),
                           V(pid::kPolygonSides, 5), V(pid::kSmoothness, 100)};
const ValueRow kIris5[] = {V(pid::kScale, 107), V(pid::kSeed, 5003.4023f)};
const ValueRow kIris6[] = {
    V(pid::kBrightness, 203.5f), V(pid::kScale, 11.5f),        P(pid::kDistance, 99.5f, 0),   I(pid::kColorSource, 1),
    I(pid::kColor, 0x5A8339),    V(pid::kColorRandom, 0),      V(pid::kSpread, 22),           V(pid::kSpreadRandom, 0),
    V(pid::kObjectCount, 5),     V(pid::kScaleRandom, 50),     V(pid::kBrightnessRandom, 50), V(pid::kSeed, 5004.401f),
    I(pid::kShapeType, 1),       V(pid::kShapeOrientation, 0), V(pid::kPolygonSides, 5),      V(pid::kSmoothness, 60)};
const ValueRow kIris7[] = {V(pid::kBrightness, 224.5f), V(pid::kScale, 9.5f), P(pid::kDistance, 303.5f, 0),
                           I(pid::kColor, 0xCF6082), V(pid::kSeed, 5000)};
const ValueRow kIris8[] = {V(pid::kBrightness, 126), V(pid::kScale, 20.5f), P(pid::kDistance, 82.5f, 0),
                           I(pid::kColor, 0x684226), V(pid::kSeed, 5000)};
const ValueRow kSpikeBall9[] = {V(pid::kBrightness, 100),      V(pid::kRotation, 153.5f),
                                I(pid::kColorSource, 1),       I(pid::kColor, 0x342821),
                                I(pid::kColor2, 0x47210B),     V(pid::kComplexity, 19.199993f),
                                V(pid::kLength, 146),          V(pid::kLengthRandom, 68),
                                V(pid::kThickness, 100),       V(pid::kThicknessRandom, 71.5f),
                                V(pid::kBrightnessRandom, 25), V(pid::kSpacingRandom, 6.5f)};

// "As element N, except ...": the base rows, then the differences.
struct DefaultElement {
  int32_t type;
  ValueSpan base, diff;
};
// Elements are added in this order. diff is applied after base and wins: the fifth element takes
// kIris4's scale of 38.5, then kIris5's 107, and keeps the rest of kIris4, colour included.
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

// Goes into the flare's own colour parameter, if it has one, after the reset.
constexpr int32_t kDefaultGlobalColor = 0xB8B0A1;

// Writes each row by the found parameter's kind, not by the helper that built the row, and changes
// only the current value, never the stored default. Ids the element lacks, and kinds other than
// these four, are skipped. An empty span runs no iteration, so its null pointer is never read.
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

// Replaces the whole content: elements are removed, globals reset and the colour set, then each
// stack entry is added and filled. Any null from AddElement is reported as out of memory, and the
// elements added so far are cleared so no partial stack remains; the reset globals stay.
int32_t BuildDefaultFlare(Flare* flare) {
  if (!IsUsableFlare(flare)) return kFlareError;
  ClearElements(flare);
  ResetParamsToDefaults(&flare->params);
  if (FlareParam* color = FindParam(flare, pid::kColor)) color->value.color.color = kDefaultGlobalColor;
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

// Builds a Flare in place inside a new handle and hands the handle out unlocked. outHandle is
// written only on success, and every failure disposes of the handle.
int32_t CreateDefaultFlare(HandleMemory* memory, MemoryHandle* outHandle) {
  if (memory == nullptr || outHandle == nullptr) return kFlareError;
  const MemoryHandle handle = memory->NewHandle(sizeof(Flare));
  if (handle == nullptr) return kFlareOutOfMemory;
  void* bytes = memory->LockHandle(handle);
  // The Flare is built in these bytes, so a block not aligned for it is released, after being
  // unlocked only if it was locked.
  if (bytes == nullptr || reinterpret_cast<uintptr_t>(bytes) % alignof(Flare) != 0) {
    if (bytes != nullptr) memory->UnlockHandle(handle);
    memory->DisposeHandle(handle);
    return kFlareError;
  }
  int32_t status = kFlareOk;
  Flare* flare = nullptr;
  try {
    // If the constructor throws, flare stays null and no destructor runs below.
    flare = new (bytes) Flare();
    status = BuildDefaultFlare(flare);
  } catch (const std::bad_alloc&) {
    status = kFlareOutOfMemory;
  }
  if (status != kFlareOk) {
    // The destructor runs while the bytes are still locked, before the handle is disposed of.
    if (flare != nullptr) flare->~Flare();
    memory->UnlockHandle(handle);
    memory->DisposeHandle(handle);
    return status;
  }
  memory->UnlockHandle(handle);
  *outHandle = handle;
  return kFlareOk;
}
