// The effect's parameters as the host shows and stores them: 101 parameters
// after the input layer, each with a stable id that saved projects key on,
// and the table from id to the host's parameter index.
#pragma once

#include <array>
#include <cstdint>

#include "engine/texture_names.h"  // kCustomLayerSlots
#include "sdk/host_api.h"

// Stable ids (the host's parameter ids; also the check-out ids of layers).
// Every id of the list is named here or in the layer group tables below;
// the parameter rows, the readers and the simulated host use these names.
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
  kIdCustomGroup = 26,
  kIdCustomGroupEnd = 30,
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
  kIdFlickerGroup = 50,
  kIdFlickerSpeed = 51,
  kIdFlickerAmount = 52,
  kIdRandomizeMultiple = 53,
  kIdFlickerGroupEnd = 54,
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
  kIdMotionBlurGroup = 96,
  kIdMotionBlurGroupEnd = 97,
  kIdMotionBlur = 98,
  kIdMotionBlurSamples = 99,
  kIdScaleOffset = 105,
  kIdFlareSetup = 107,
};

constexpr int kParamIdLimit = 108;   // ids are 1..107
constexpr int kEffectParamCount = 102;  // the input layer and 101 parameters
constexpr A_short kOptionsArbitraryId = kIdOptions;

// One numbered layer group of the list ("Foreground Layer 3", "Custom
// Layer 5"): the ids of its group start, source layer, time sampling popup
// and group end.
struct LayerGroupIds {
  int32_t group, layer, time_sampling, end;
};
constexpr int kForegroundLayers = 5;

// The five foreground and the five custom layer groups; also the order in
// which the layers are checked out and handed to the renderer.
constexpr LayerGroupIds kForegroundGroups[kForegroundLayers] = {
    {61, 20, 67, 64}, {62, 57, 68, 65}, {63, 58, 69, 66}, {78, 76, 82, 80}, {79, 77, 83, 81}};
constexpr LayerGroupIds kCustomGroups[kCustomLayerSlots] = {
    {31, 27, 37, 34}, {32, 28, 38, 35}, {33, 29, 39, 36}, {86, 84, 90, 88}, {87, 85, 91, 89}};

// "Source Type" choices (1-based, as the host delivers popup values).
enum SourceType : int32_t { kSource2D = 1, kSource3D = 2, kSourceTrackLights = 3, kSourceMask = 4, kSourceLuminance = 5 };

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
