// Parameter access by id for the drawing code.
//
// The factory gives every element complete lists, but a document that was
// edited in memory or read from an odd file must not crash a render: a
// missing parameter reads as 0 (off, index 0, black) unless the caller names
// another fallback.
#pragma once
#include <cstdint>

#include "engine/flare_document.h"
#include "engine/param_ids.h"

inline float ParamFloat(const FlareElement* e, int32_t id, float fallback = 0.0f) {
  const FlareParam* p = FindParam(e, id);
  return p != nullptr ? p->value.f : fallback;
}

struct ParamXY {
  float x, y;
};

inline ParamXY ParamPoint(const FlareElement* e, int32_t id, ParamXY fallback = {0.0f, 0.0f}) {
  const FlareParam* p = FindParam(e, id);
  return p != nullptr ? ParamXY{p->value.point.x, p->value.point.y} : fallback;
}

inline int32_t ParamChoice(const FlareElement* e, int32_t id, int32_t fallback = 0) {
  const FlareParam* p = FindParam(e, id);
  return p != nullptr ? p->value.index : fallback;
}

inline bool ParamOn(const FlareElement* e, int32_t id) {
  const FlareParam* p = FindParam(e, id);
  return p != nullptr && p->value.check.state != 0;
}

// Packed 0x00BBGGRR.
inline int32_t ParamColor(const FlareElement* e, int32_t id) {
  const FlareParam* p = FindParam(e, id);
  return p != nullptr ? p->value.color.color : 0;
}

inline bool HasParam(const FlareElement* e, int32_t id) { return FindParam(e, id) != nullptr; }

// Red from the low byte, then green and blue, each / 255.
inline void UnpackColor(int32_t packed, float* rgb) {
  const uint32_t c = static_cast<uint32_t>(packed);
  rgb[0] = static_cast<float>(c & 0xFF) / 255.0f;
  rgb[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
  rgb[2] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
}
