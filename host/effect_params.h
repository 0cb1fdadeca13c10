// The effect's parameters as the host shows and stores them: 101 parameters
// after the input layer, each with a stable id that saved projects key on,
// and the table from id to the host's parameter index.
#pragma once

#include <array>
#include <cstdint>

#include "sdk/host_api.h"

// Stable ids (the host's parameter ids; also the check-out ids of layers).
enum ParamId : int32_t {
  kIdPositionXY = 1,
  kIdCenterPosition = 2,
  kIdBrightness = 3,
  kIdScale = 4,
  kIdRotationOffset = 5,
  kIdColor = 6,
  kIdGpu = 7,
  kIdPositioningGroup = 8,
  kIdSourceType = 9,
  kIdTrackLightsGroup = 10,
  kIdSelectLights = 11,
  kIdNameStartsWith = 12,
  kIdUseLightIntensity = 13,
  kIdUseLightColor = 14,
  kIdScaleFromIntensity = 15,
  kIdLightColorMix = 16,
  kIdTrackLightsGroupEnd = 17,
  kIdPositioningGroupEnd = 18,
  kIdForegroundGroup = 19,
  kIdSampleMethod = 21,
  kIdLightRadius = 22,
  kIdForegroundGroupEnd = 23,
  kIdOptions = 24,
  kIdRenderMode = 25,
  kIdDisablePerspectiveLights = 40,
  kIdMaskGroup = 41,
  kIdMask = 42,
  kIdMaskPosition = 43,
  kIdMaskGroupEnd = 44,
  kIdLuminanceGroup = 45,
  kIdTrackScale = 46,
  kIdTrackBrightness = 47,
  kIdLuminanceLayer = 49,
  kIdLuminanceGroupEnd = 48,
  kIdFlickerSpeed = 51,
  kIdFlickerAmount = 52,
  kIdRandomizeMultiple = 53,
  kIdRandomizeLights = 55,
  kIdPreviewLayer = 56,
  kIdFlickerType = 59,
  kIdPositionZ = 60,
  kId3DGroup = 70,
  kIdDisablePerspective3D = 71,
  kId3DGroupEnd = 72,
  kIdEvolution = 73,
  kIdLuminanceSampling = 74,
  kIdLuminanceThreshold = 75,
  kIdSampleColor = 92,
  kIdTrackColor = 93,
  kIdColorMode = 94,
  kIdRandomSeed = 95,
  kIdMotionBlur = 98,
  kIdMotionBlurSamples = 99,
  kIdScaleOffset = 105,
  kIdFlareSetup = 107,
};

constexpr int kParamIdLimit = 108;   // ids are 1..107
constexpr int kEffectParamCount = 102;  // the input layer and 101 parameters
constexpr A_short kOptionsArbitraryId = 24;

// The five foreground layers and the five custom layers, by layer number;
// also the order in which they are checked out and handed to the renderer.
constexpr int32_t kForegroundLayerIds[5] = {20, 57, 58, 76, 77};
constexpr int32_t kForegroundTimeSamplingIds[5] = {67, 68, 69, 82, 83};
constexpr int32_t kCustomLayerIds[5] = {27, 28, 29, 84, 85};
constexpr int32_t kCustomTimeSamplingIds[5] = {37, 38, 39, 90, 91};

// Popup choice numbers (1-based, as the host delivers them).
enum SourceType : int32_t { kSource2D = 1, kSource3D = 2, kSourceTrackLights = 3, kSourceMask = 4, kSourceLuminance = 5 };
enum TimeSampling : int32_t { kStillFrame = 1, kCurrentTime = 2 };

// Host parameter index of each id (0 for ids not in the list). Constant:
// it holds the list's indices from the start, and parameter set-up writes
// the same values again.
extern std::array<int32_t, kParamIdLimit> ParamIndexTable;

inline int32_t ParamIndex(int32_t id) { return (id > 0 && id < kParamIdLimit) ? ParamIndexTable[id] : 0; }

// Host indices of the parameters that "Source Type" hides, and whether each
// is hidden for source type `source`; the list's order, end included.
struct ParamVisibility {
  int32_t first_index;
  int32_t last_index;
  bool hidden;
};
// Fills `out` (up to `capacity` ranges) and returns how many ranges there are.
int SourceTypeVisibility(int32_t source, ParamVisibility* out, int capacity);
