// The "Track Lights" source: which composition layers become flares, and how
// a light's colour and intensity shape its flare.
#pragma once
#include <cstdint>
#include <string_view>

#include "sdk/host_api.h"

// What the host reports about one composition layer.
struct LightLayerFacts {
  bool exists;
  int32_t object_type;  // the host's layer object type
  int32_t light_type;   // the host's light type
  A_Time in_point;      // composition time
  A_Time duration;      // composition time
  bool shown;           // the host reports the layer as really shown
  std::string_view name;
};

constexpr int32_t kLayerObjectLight = 1;
constexpr int32_t kLightAmbient = 3;  // lights nothing in particular: never a flare

// "Select Lights".
constexpr int32_t kSelectLightsOn = 1;
constexpr int32_t kSelectLightsOff = 2;
constexpr int32_t kSelectLightsAll = 3;
// "Name Starts With": Anything, then the letters A..I (2..10), then "Light".
constexpr int32_t kNameStartsAnything = 1;
constexpr int32_t kNameStartsLetterA = 2;
constexpr int32_t kNameStartsLetterI = 10;
constexpr int32_t kNameStartsLight = 11;

// Whether the layer is a light that becomes a flare at `comp_time`: a
// non-ambient light whose layer is active then (in point and duration
// converted to the composition time's scale), matching the visibility and
// name choices. A time without a scale matches nothing.
bool TrackedLightQualifies(const LightLayerFacts& layer, const A_Time& comp_time, int32_t select_lights,
                           int32_t name_starts_with);

// The flare colour with "Use Light Color": each channel of `color` pulled
// toward the light's colour channel (0..1) by `mix` (0..1); opaque.
PF_Pixel MixLightColor(PF_Pixel color, double light_red, double light_green, double light_blue, double mix);

struct LightFactors {
  float brightness;  // b
  float scale;       // s
};

// Brightness and scale factors from the light's intensity (percent). The
// brightness factor also falls as 20 / f for a light very close to the
// camera (perspective factor f above 20), whose flare the perspective
// already enlarges; f = 0 leaves it at the intensity.
LightFactors LightIntensityFactors(double intensity, double perspective, bool use_light_intensity,
                                   bool scale_from_intensity);
