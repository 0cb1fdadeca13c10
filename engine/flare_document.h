// Flare document: `Flare`, `FlareElement`, `FlareParam` and the
// operations that clear, copy, reset and search them.
//
// A Flare lives in a host memory handle (constructed in place with placement
// new) and the host may move the bytes of an unlocked handle. Its
// representation is therefore relocatable: no member points into the object
// itself (std::vector members and fixed char arrays only; no std::string, no
// std::list, no self-pointers). A FlareParam is a plain record copied
// bytewise; its name and choice texts point at static text.
//
// Status codes are the host's: 0 ok, 4 out of memory, 512 error.
// A "usable" flare is a non-null Flare that holds its global list; a null or
// destroyed (empty) flare makes every operation do nothing and, where the
// operation returns a status, return 512.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/element_types.h"
#include "engine/param_ids.h"

constexpr int32_t kFlareOk = 0;
constexpr int32_t kFlareOutOfMemory = 4;
constexpr int32_t kFlareError = 512;

enum FlareParamKind : int32_t {
  kParamFloat = 0,
  kParamPoint = 1,     // two floats sharing one range, optional link switch
  kParamColor = 2,     // packed 0x00BBGGRR, red in the low byte
  kParamChoice = 3,    // 0-based index into "a|b|c" labels
  kParamCheckbox = 4,
  kParamTexture = 5,   // list index + name (the name survives list changes)
  kParamGroup = 6,     // header row, no value
};

// How the editor shows a Float or Point value.
enum ParamUnit : int32_t {
  kUnitOneDecimal = 0,
  kUnitInteger = 1,
  kUnitAngleWrap = 2,
  kUnitPercent = 3,
  kUnitAngle = 4,
  kUnitTwoDecimals = 5,
};

// Codes 3, 10, 13 and every unlisted code are not element types.
#define LV_ELEMENT_TYPE_ENUM(name, code, text, cpu, gpu) kElement##name = code,
enum ElementType : int32_t {
  LV_ELEMENT_TYPES(LV_ELEMENT_TYPE_ENUM)
  kFlareGlobalType = 100,  // only in Flare::type
};
#undef LV_ELEMENT_TYPE_ENUM

constexpr int32_t kGroupParamId = pid::kGroup;
constexpr int32_t kTextureParamId = pid::kTextureImage;
constexpr size_t kNameBytes = 64;        // element and flare names
constexpr size_t kTextureNameBytes = 24;
// Upper bound on a document's stack. AddElement refuses to grow past it and
// the file reader rejects images that describe more, which bounds the memory
// an image can make the reader allocate.
constexpr size_t kMaxFlareElements = 1000;

// The 32-byte value block: the only part of a parameter stored in files.
// Unnamed bytes are 0. Byte layout is the file layout (little-endian).
union FlareValue {
  uint8_t bytes[32];
  float f;                                              // Float
  struct { float x, y; int32_t linked; } point;         // Point
  struct { int32_t color, enabled; } color;             // Color
  int32_t index;                                        // Choice
  struct { int32_t state, second; } check;              // Checkbox
  struct {
    int32_t index;
    char name[kTextureNameBytes];                       // NUL-terminated
    uint8_t zero[4];
  } texture;                                            // Texture
};
static_assert(sizeof(FlareValue) == 32, "the value block is 32 bytes");

// Defaults and limits by kind. A Float/Point with minValue < maxValue is
// held in range; equal limits mean unbounded.
union FlareParamLimits {
  struct { float defaultValue, minValue, maxValue; int32_t unit; } f;
  struct {
    float defaultX, defaultY, minValue, maxValue;
    int32_t unit;
    uint8_t hasLink;
  } point;
  struct { int32_t defaultInt; uint8_t option; } color;  // Color and Checkbox
  struct { int32_t defaultIndex; const char* choices; } choice;
  struct { uint8_t useLensList; } texture;
};

struct FlareParam {
  const char* name;      // static text, never owned
  int32_t id;            // FlareParamId: unique in its list except Group (24)
  int32_t kind;          // FlareParamKind
  uint8_t disabledMask;  // editor state; created 0, otherwise only copied
  FlareParamLimits def;
  FlareValue value;
};

struct FlareElement {
  char name[kNameBytes] = {};  // NUL-terminated
  int32_t type = 0;            // ElementType
  uint8_t hidden = 0;
  uint8_t solo = 0;
  std::vector<FlareParam> params;  // display order
};

// The document root. It shares the element's leading fields (name "GLOBAL
// PARAMETERS", type 100; hidden/solo carry no meaning) and its `params` is
// the global list. Copies go through CopyFlare; the object is not copyable.
struct Flare : FlareElement {
  // Empty stack and the 26 global parameters (InitGlobalParams).
  Flare();
  ~Flare();
  Flare(const Flare&) = delete;
  Flare& operator=(const Flare&) = delete;

  // Drawing order, front first. A null slot is an "empty slot": skipped by
  // copies, the writer and the renderer.
  std::vector<std::unique_ptr<FlareElement>> elements;
};

// Non-null and holding its global list.
bool IsUsableFlare(const Flare* flare);

// ClearElements, then releases both lists' storage. The Flare stays a valid
// (empty) object, so a host handle can be freed without running ~Flare.
void DestroyFlare(Flare* flare);

// Deletes every element; the global parameters keep their values.
void ClearElements(Flare* flare);

// Resets one list (an element's or the flare's global list) by kind.
void ResetParamsToDefaults(std::vector<FlareParam>* params);

// First parameter of the list with this id, or null (works on a Flare's
// global list too, since a Flare is a FlareElement).
FlareParam* FindParam(FlareElement* element, int32_t id);
const FlareParam* FindParam(const FlareElement* element, int32_t id);

// Makes `dst` equal to `src` without changing dst's global parameter set:
// dst's globals take the value block of the first src global with the same
// id (others keep theirs), and dst's stack becomes a deep copy of src's
// (empty slots dropped). Copying a flare onto itself changes nothing.
// Returns 0, 4 (dst unchanged) or 512 (null or unusable flare).
int32_t CopyFlare(Flare* dst, const Flare* src);

// Makes `dst` equal to `src` as CopyFlare does, but takes src's elements
// over instead of copying them: it needs no memory, so it cannot fail
// halfway. `src` is left with an empty stack. Nothing happens when either
// flare is unusable or both are the same.
void MoveFlare(Flare* dst, Flare* src);

// Copies name, type, flags and the whole parameter list onto `dst`; returns
// dst (null when either is null). Copying a whole element is plain copy
// construction of FlareElement.
FlareElement* AssignElement(FlareElement* dst, const FlareElement* src);

// Visibility rule of the stack: when any element is soloed exactly the
// soloed ones draw (hidden or not); otherwise every element not hidden.
bool FlareHasSolo(const Flare* flare);
inline bool IsElementDrawn(const FlareElement& element, bool flareHasSolo) {
  return flareHasSolo ? element.solo != 0 : element.hidden == 0;
}
