/*
 * Decides which composition layers become tracked-light flares and works out their colour and
 * intensity factors. TrackedLightQualifies chains its tests with &&, so the time conversion runs
 * only for existing, non-ambient lights.
 */
#include "host/render_math/tracked_lights.h"

#include <algorithm>

#include "host/render_math/numeric.h"

using render_math_detail::TruncByte;
using render_math_detail::TruncSaturated;

namespace {

// trunc(value x target scale / own scale) in single precision.
int64_t ToScale(const A_Time& time, uint32_t target_scale) {
  // A scale of 0 converts to time 0 instead of dividing by zero.
  if (time.scale == 0) return 0;
  // The arithmetic is in single precision and saturates at int32; value 48 at scale 24, converted
  // to scale 30, gives 60.
  return TruncSaturated(static_cast<float>(time.value) * static_cast<float>(target_scale) /
                        static_cast<float>(time.scale));
}

bool ActiveAt(const LightLayerFacts& layer, const A_Time& comp_time) {
  if (comp_time.scale == 0) return false;
  const int64_t in_point = ToScale(layer.in_point, comp_time.scale);
  // The active span is half-open: a time equal to in point plus duration is already outside. Both
  // terms fit in int32, so the 64-bit sum cannot overflow.
  const int64_t end = in_point + ToScale(layer.duration, comp_time.scale);
  return comp_time.value >= in_point && comp_time.value < end;
}

bool VisibilityMatches(bool shown, int32_t select_lights) {
  switch (select_lights) {
    case kSelectLightsAll:
      return true;
    case kSelectLightsOn:
      return shown;
    case kSelectLightsOff:
      return !shown;
    default:
      // An unknown "Select Lights" value matches no layer.
      return false;
  }
}

bool NameMatches(std::string_view name, int32_t name_starts_with) {
  if (name_starts_with == kNameStartsAnything) return true;
  // The prefix test is case-sensitive; substr clamps for shorter names, so "Lig" does not match.
  if (name_starts_with == kNameStartsLight) return name.substr(0, 5) == "Light";
  if (name_starts_with < kNameStartsLetterA || name_starts_with > kNameStartsLetterI || name.empty()) return false;
  char first = name[0];
  if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');  // ASCII only, locale-free
  // Codes 2 to 10 map to the letters A to I; code 4 matches names starting with 'C' or 'c'.
  return first == 'A' + (name_starts_with - kNameStartsLetterA);
}

}  // namespace

bool TrackedLightQualifies(const LightLayerFacts& layer, const A_Time& comp_time, int32_t select_lights,
                           int32_t name_starts_with) {
  return layer.exists && layer.object_type == kLayerObjectLight && layer.light_type != kLightAmbient &&
         ActiveAt(layer, comp_time) && VisibilityMatches(layer.shown, select_lights) &&
         NameMatches(layer.name, name_starts_with);
}

PF_Pixel MixLightColor(PF_Pixel color, double light_red, double light_green, double light_blue, double mix) {
  // Each channel becomes (mix x light + 1 - mix) x base, limited to 0..255; mix 0.5, light 0.2 and
  // base 200 give 0.6 x 200 = 120.
  const auto channel = [mix](double light, uint8_t base) { return TruncByte((mix * light + (1.0 - mix)) * base); };
  PF_Pixel mixed;
  mixed.alpha = 255;
  mixed.red = channel(light_red, color.red);
  mixed.green = channel(light_green, color.green);
  mixed.blue = channel(light_blue, color.blue);
  return mixed;
}

LightFactors LightIntensityFactors(double intensity, double perspective, bool use_light_intensity,
                                   bool scale_from_intensity) {
  LightFactors factors{1.0f, 1.0f};
  if (use_light_intensity) {
    // A factor f above 20 lowers brightness (f = 40 gives 0.5); an f between 0 and 20 leaves it
    // unchanged.
    const double nearness = perspective != 0.0 ? std::min(20.0 / perspective, 1.0) : 1.0;
    // Intensity is in percent: 100 at nearness 1 gives a factor of 1.
    factors.brightness = static_cast<float>(intensity * nearness * 0.01);
  }
  if (scale_from_intensity) factors.scale = static_cast<float>(intensity * 0.01);
  return factors;
}
