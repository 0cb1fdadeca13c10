// Parameter access by id for the drawing code.
//
// The factory gives every element complete lists, but a document that was
// edited in memory or read from an odd file must not crash a render: a
// missing parameter reads as 0 (off, index 0, black) unless the caller names
// another fallback.
#pragma once
#include <cstdint>

#include "engine/flare_document.h"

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

// Parameter ids the renderer reads (element and global lists share some).
namespace pid {
constexpr int32_t kBrightness = 0;
constexpr int32_t kScale = 1;  // element "Scale"; global lens "Scale"
constexpr int32_t kDistance = 2;
constexpr int32_t kOffset = 3;  // element "Offset"; global lens "Offset"
constexpr int32_t kColor = 4;   // element "Color 1"; global "Color"
constexpr int32_t kRotation = 5;
constexpr int32_t kTranslation = 6;
constexpr int32_t kColorSource = 7;
constexpr int32_t kAspectRatio = 8;
constexpr int32_t kBlendMode = 9;
constexpr int32_t kIgnorePerspective = 10;
constexpr int32_t kShapeType = 11;
constexpr int32_t kSeed = 18;
constexpr int32_t kTextureImage = 19;
constexpr int32_t kIgnoreGlobalRotation = 22;
constexpr int32_t kCustomTranslation = 23;
constexpr int32_t kIgnoreGlobalBrightness = 26;
constexpr int32_t kIgnoreGlobalScale = 27;
constexpr int32_t kGamma = 29;
constexpr int32_t kMatteShape = 36;
constexpr int32_t kMatteStartRange = 37;
constexpr int32_t kMatteFadeAmount = 38;
constexpr int32_t kStartRangeOffset = 39;
constexpr int32_t kExcludeFromMatte = 40;
constexpr int32_t kAutoRotate = 41;
constexpr int32_t kAberrationIntensity = 51;
constexpr int32_t kSaturation = 54;
constexpr int32_t kAberrationType = 55;
constexpr int32_t kLensRadius = 63;
constexpr int32_t kContrast = 66;
constexpr int32_t kTriggerType = 71;
constexpr int32_t kExpansion = 72;
constexpr int32_t kOuterFalloff = 73;
constexpr int32_t kFalloffType = 74;
constexpr int32_t kBrightnessOffset = 75;
constexpr int32_t kScaleOffset = 76;
constexpr int32_t kBorderWidth = 77;
constexpr int32_t kCompletionOffset = 78;
constexpr int32_t kInnerFalloff = 80;
constexpr int32_t kTriggerMode = 81;
constexpr int32_t kTriggerLocation = 82;
constexpr int32_t kColorShift = 83;
constexpr int32_t kAberrationSpread = 84;
constexpr int32_t kStretch = 85;
constexpr int32_t kOutlineIntensityOffset = 86;
constexpr int32_t kOneWayBrightness = 88;
constexpr int32_t kOneWayScale = 89;
constexpr int32_t kOneWayColor = 90;
constexpr int32_t kGradientLoops = 92;
constexpr int32_t kSpreadOffset = 96;
constexpr int32_t kGradientOffset = 97;
constexpr int32_t kReverseGradient = 98;
constexpr int32_t kInvertTrigger = 99;
constexpr int32_t kLensBrightness = 100;
constexpr int32_t kLensFalloff = 101;
constexpr int32_t kColor2 = 102;
constexpr int32_t kEnableTrigger = 106;
constexpr int32_t kRotationOffset = 107;
constexpr int32_t kGlobalScale = 112;
constexpr int32_t kThicknessOffset = 121;
constexpr int32_t kTriggerStretch = 122;
constexpr int32_t kStretchOffset = 123;
constexpr int32_t kScaleOffsetSwitch = 124;
}  // namespace pid
