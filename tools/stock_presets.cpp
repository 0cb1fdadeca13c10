#include "tools/stock_presets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/flare_format.h"
#include "engine/param_ids.h"
#include "engine/heap_memory.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"
#include "tools/preset_light.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// A theme: the folder its presets live in, the colours and element types
// that give it its look, how it tends to use the after-passes, and its
// presets. Each preset is written "Name:RRGGBB:L": the colour its name
// calls for (the light's own colour, which the elements follow) and its
// strength L: s subtle, m medium, b bold, h haze (the whole frame lit; only
// names that ask for it). A "*" after L lets the preset split light into
// the spectrum (prisms, crystals); the others keep to their colours. Every
// preset is built from these and a generator seeded by its name.
struct Theme {
  const char* folder;  // below "Lens Dadova"; "/" separates levels
  int32_t palette[4];
  int32_t signature[4];  // element types the theme leans on (0: none)
  uint8_t screenPercent;  // chance of the Screen blend mode
  uint8_t lensPercent, aberrationPercent, gradePercent;  // chances of the after-passes
  float streakStretch;  // horizontal stretch of streaks (anamorphic looks)
  const char* presets;
};

const Theme kThemes[] = {
    {"Cinematic/Anamorphic",
     {Rgb(90, 150, 255), Rgb(40, 90, 230), Rgb(170, 210, 255), Rgb(255, 200, 140)},
     {kElementStreak, kElementStreak, kElementGlow, kElementHoop}, 30, 40, 50, 40, 3.0f,
     "Blue Horizon:5a96ff:m|Widescreen Night:3c6ee6:s|Chase Lights:ff6048:m|Harbor Searchlight:dce8ff:b|"
     "Neon Alley:ff50c8:m|Car Lamp Sweep:ffe0b4:m|Silver Streak:d2dcf0:s|Overpass:ffb464:s"},
    {"Cinematic/Blockbuster",
     {Rgb(255, 170, 80), Rgb(255, 120, 40), Rgb(255, 230, 190), Rgb(120, 170, 255)},
     {kElementGlow, kElementMultiIris, kElementStreak, kElementShimmer}, 20, 50, 40, 60, 1.5f,
     "Hero Shot:ffaa50:b|Final Reel:ffc88c:m|Explosion Flash:ff8c30:b|Desert Dawn:ff9650:m|"
     "Golden Hour Hero:ffbe5a:b|Rooftop Sunset:ff6478:b|Helicopter Spot:e6f0ff:b|Red Carpet:ff3c46:m"},
    {"Cinematic/Vintage Glass",
     {Rgb(255, 190, 120), Rgb(230, 150, 90), Rgb(200, 220, 160), Rgb(255, 240, 210)},
     {kElementIris, kElementRing, kElementLensOrbs, kElementCaustic}, 50, 80, 60, 80, 1.0f,
     "Old Cine Prime:ffc890:s|Amber Coating:ffa03c:m|Eastern Block Lens:c8dca0:m|Swirl Bokeh:ffd2a0:m|"
     "Faded Print:c89664:m|Film Noir Lamp:f0f0f0:s|Sepia Window:dcaa6e:m|Projector Beam:fff0d2:b"},
    {"Sci-Fi",
     {Rgb(80, 220, 255), Rgb(160, 90, 255), Rgb(60, 255, 170), Rgb(255, 80, 200)},
     {kElementSpikeBall, kElementHoop, kElementGlint, kElementRing}, 30, 30, 70, 50, 2.0f,
     "Warp Core:50dcff:b|Plasma Engine:78a0ff:b|Star Gate:64c8ff:m|Orbital Station:c8dcff:s|"
     "Ion Thruster:5ab4ff:m|Hyperdrive:a0c8ff:b|Alien Beacon:50ff8c:m|Cyber Grid:3cffc8:s|"
     "Quantum Flash:b45aff:b|Event Horizon:ff8c3c:m"},
    {"Sci-Fi/Energy",
     {Rgb(120, 200, 255), Rgb(255, 255, 255), Rgb(100, 255, 220), Rgb(200, 120, 255)},
     {kElementSpikeBall, kElementShimmer, kElementCaustic, kElementSparkle}, 40, 20, 60, 40, 1.0f,
     "Force Field:64b4ff:m|Reactor:64ffdc:b|Tesla Coil:aab4ff:m|Photon Burst:ffffff:b|Shield Hit:50c8ff:m|"
     "Teleport:c878ff:m|Energy Orb:78ffe6:s"},
    {"Sci-Fi/Space",
     {Rgb(255, 240, 220), Rgb(120, 160, 255), Rgb(255, 140, 90), Rgb(200, 150, 255)},
     {kElementSparkle, kElementGlint, kElementGlow, kElementLensOrbs}, 40, 30, 40, 50, 1.0f,
     "Binary Star:fff0dc:m|Nebula Glow:c882ff:m|Pulsar:8cb4ff:s|Supernova:fff0c8:b|Solar Flare:ffb450:b|"
     "Deep Field:b4c8ff:s|Comet Tail:a0dcff:m|Moonrise Over Mars:ff7846:s"},
    {"Natural Light/Sun",
     {Rgb(255, 220, 160), Rgb(255, 180, 90), Rgb(255, 250, 230), Rgb(150, 200, 255)},
     {kElementGlow, kElementShimmer, kElementMultiIris, kElementLensOrbs}, 60, 60, 30, 70, 1.0f,
     "Morning Sun:ffb464:m|High Noon:fffaf0:b|Late Afternoon:ffc878:m|Sunset Haze:ff8c50:h|"
     "Through the Trees:fff0b4:s|Sea Glare:dcf0ff:h|Snow Glare:f0f8ff:h|Desert Sun:ffc064:b|"
     "Winter Sun:e6f0ff:s|Summer Sky:fff5dc:m"},
    {"Natural Light/Night",
     {Rgb(180, 200, 255), Rgb(255, 200, 120), Rgb(120, 255, 180), Rgb(255, 150, 70)},
     {kElementGlow, kElementSparkle, kElementRing, kElementIris}, 50, 40, 30, 60, 1.0f,
     "Full Moon:c8d7ff:m|Starlight:a0b4ff:s|Northern Lights:50ffaa:m|Lighthouse:fff0c8:b|Campfire:ff8c32:m|"
     "Firefly:c8ff64:s|Street Lamp:ffb45a:m|Lantern:ffaa50:s"},
    {"Stage and Concert",
     {Rgb(255, 60, 160), Rgb(80, 120, 255), Rgb(255, 255, 255), Rgb(255, 200, 60)},
     {kElementStreak, kElementSpikeBall, kElementGlint, kElementMultiIris}, 30, 30, 50, 50, 1.5f,
     "Follow Spot:fff5e6:b|Strobe:ffffff:b|Laser Show:3cff5a:m|Stadium Lights:f0f5ff:b|Club Beam:ff3ca0:m|"
     "Disco Ball:ffffff:m*|Backlight Rim:ffd296:s|Smoke Machine:aab4ff:h|Encore:ffc83c:b|Spotlight Blue:5078ff:m"},
    {"Practical Lights",
     {Rgb(255, 230, 200), Rgb(255, 60, 40), Rgb(60, 110, 255), Rgb(255, 170, 60)},
     {kElementGlow, kElementStreak, kElementIris, kElementHoop}, 40, 40, 30, 40, 2.0f,
     "Headlights:fff0dc:b|Police Lights:ff3c32:m|Flashlight:fffae6:m|Welding Arc:b4dcff:b|Camera Flash:ffffff:b|"
     "Neon Sign:ff46b4:m|Traffic Light:ff5a3c:s|Candle:ffaa46:s|Fluorescent Tube:b4ffdc:s|Airport Runway:ffd28c:m"},
    {"Abstract",
     {Rgb(255, 90, 90), Rgb(90, 255, 140), Rgb(90, 140, 255), Rgb(255, 230, 90)},
     {kElementRing, kElementCaustic, kElementMultiIris, kElementHoop}, 50, 30, 80, 70, 1.0f,
     "Prism:ffffff:m*|Kaleidoscope:ff8cc8:b*|Crystal Bloom:c8f0ff:m*|Halo Rings:ffdc96:m|"
     "Spectrum Burst:ffffff:b*|Dream Sequence:ffc8f0:h|Liquid Gold:ffc346:m|Ice Crystal:b4e6ff:s|Ember:ff6428:s|"
     "Ultraviolet:8c50ff:m"},
    {"Broadcast",
     {Rgb(255, 255, 255), Rgb(110, 180, 255), Rgb(255, 210, 110), Rgb(200, 230, 255)},
     {kElementGlint, kElementStreak, kElementSparkle, kElementShimmer}, 30, 20, 40, 40, 2.5f,
     "News Opener:6eb4ff:b|Title Sweep:ffffff:m|Logo Sting:ffd26e:m|Sports Intro:ffb43c:b|Trophy Glint:ffd764:s|"
     "Channel Ident:78c8ff:m|Countdown:ffffff:m|Lower Third:c8e6ff:s"},
    {"Product Shots",
     {Rgb(255, 255, 255), Rgb(230, 240, 255), Rgb(255, 235, 200), Rgb(200, 255, 250)},
     {kElementGlint, kElementSparkle, kElementSpikeBall, kElementGlow}, 40, 20, 20, 50, 1.0f,
     "Chrome Glint:f0f5ff:s|Diamond Sparkle:ffffff:m*|Watch Face:f0f0f0:m|Glass Bottle:c8823c:m|Gem Shine:d2b4ff:m|"
     "Jewel Case:fff0e6:s|Polished Steel:dce6f0:s"},
};

// How strong a preset is: the range of its frame's mean brightness (see
// preset_light.h) and how its elements start out before they are fitted
// into that range.
enum class Strength { subtle, medium, bold, haze };
struct StrengthRange {
  double low, high;   // the frame's mean brightness aimed at
  float brightness;   // the elements' brightness factor to start from
  int extraSignatures;  // signature types beyond the first, at most
};
StrengthRange RangeOf(Strength s) {
  switch (s) {
    // Below 0.035, well apart from the medium presets (0.04 and up).
    case Strength::subtle: return {0.027, 0.0345, 0.6f, 0};
    case Strength::medium: return {0.04, 0.058, 0.85f, 1};
    case Strength::bold: return {0.065, 0.10, 1.3f, 2};
    case Strength::haze: return {0.14, 0.24, 1.2f, 2};
  }
  return {0.035, 0.065, 0.85f, 1};
}

// Corners aimed at away from the light: below the limit the native tests
// hold, so a preset keeps a margin.
constexpr double kCornerAim = 0.4 * kFlareCornerLimit;

// One preset as its table entry gives it.
struct Look {
  std::string name;
  int32_t color = 0;
  Strength strength = Strength::medium;
  bool spectral = false;
};

// Every preset also takes two types from the factory's palette order, in
// turn, so every type appears across many themes.
constexpr int kTypeCount = 12;

// A stable stream of numbers per preset name: a preset keeps its design
// when others are added to the table.
class Dice {
 public:
  explicit Dice(const std::string& name) {
    state_ = 2166136261u;
    for (unsigned char c : name) state_ = (state_ ^ c) * 16777619u;
  }
  float Unit() {
    state_ = state_ * 1664525u + 1013904223u;
    return float(state_ >> 8) / 16777216.0f;
  }
  float Range(float low, float high) { return low + (high - low) * Unit(); }
  int Below(int n) { return std::min(n - 1, int(Unit() * float(n))); }
  bool Chance(int percent) { return Unit() * 100.0f < float(percent); }

 private:
  uint32_t state_;
};

// Setters that keep a value inside its parameter's limits, so a table
// value out of range can never produce a file the reader has to repair.
float Limit(const FlareParam& p, float v) {
  const float low = p.kind == kParamPoint ? p.def.point.minValue : p.def.f.minValue;
  const float high = p.kind == kParamPoint ? p.def.point.maxValue : p.def.f.maxValue;
  return low < high ? std::fmin(high, std::fmax(low, v)) : v;
}
void SetFloat(FlareElement* e, int32_t id, float v) {
  if (FlareParam* p = FindParam(e, id); p && p->kind == kParamFloat) p->value.f = Limit(*p, v);
}
void ScaleFloat(FlareElement* e, int32_t id, float factor) {
  if (FlareParam* p = FindParam(e, id); p && p->kind == kParamFloat) p->value.f = Limit(*p, p->value.f * factor);
}
void SetPoint(FlareElement* e, int32_t id, float x, float y) {
  if (FlareParam* p = FindParam(e, id); p && p->kind == kParamPoint) {
    p->value.point.x = Limit(*p, x);
    p->value.point.y = Limit(*p, y);
  }
}
void SetInt(FlareElement* e, int32_t id, int32_t v) {
  FlareParam* p = FindParam(e, id);
  if (!p) return;
  if (p->kind == kParamChoice) p->value.index = v;
  if (p->kind == kParamColor) p->value.color.color = v;
  if (p->kind == kParamCheckbox) p->value.check.state = v;
}
void SetTexture(FlareElement* e, int32_t index, const std::string& name) {
  if (FlareParam* p = FindParam(e, pid::kTextureImage); p && p->kind == kParamTexture) {
    p->value.texture.index = index;
    std::memset(p->value.texture.name, 0, sizeof p->value.texture.name);
    std::strncpy(p->value.texture.name, name.c_str(), sizeof p->value.texture.name - 1);
  }
}

// A palette colour a little off its theme's value, so presets of one theme
// are related without being equal.
int32_t Tint(Dice& dice, int32_t color) {
  int32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int c = (color >> shift) & 255;
    out |= std::clamp(c + int(dice.Range(-25, 25)), 0, 255) << shift;
  }
  return out;
}

// How one element of a preset is dressed: colour, size, position and the
// type's own counts, then maybe a trigger. The core sits on the light; the
// others are accents that stay smaller and dimmer than it.
void DesignElement(FlareElement* e, const Theme& theme, const Look& look, Dice& dice,
                   const ShippedTextureNames& textures, bool core) {
  const int32_t type = e->type;
  const float strength = RangeOf(look.strength).brightness;
  // A quiet preset quietens its core most: its accents carry its look.
  ScaleFloat(e, pid::kBrightness, core ? strength * dice.Range(0.9f, 1.2f) : std::sqrt(strength) * dice.Range(0.4f, 0.9f));
  ScaleFloat(e, pid::kScale, core ? dice.Range(0.7f, 1.1f) : dice.Range(0.4f, 1.2f));
  SetFloat(e, pid::kSeed, float(dice.Below(100000)));

  // The light's colour leads; the theme's palette gives the accents. Only
  // spectral presets split the light into a rainbow.
  const int colorSource = dice.Below(10);  // 0-1 global, 2-7 custom, 8-9 gradient
  const bool accent = !core && dice.Chance(30);
  SetInt(e, pid::kColor, Tint(dice, accent ? theme.palette[dice.Below(4)] : look.color));
  if (look.spectral && !core && dice.Chance(60)) {
    SetInt(e, pid::kColorSource, 2);
  } else if (colorSource < 2) {
    SetInt(e, pid::kColorSource, 0);
  } else if (colorSource < 8) {
    SetInt(e, pid::kColorSource, 1);
  } else {
    SetInt(e, pid::kColorSource, 3);
    SetInt(e, pid::kColor2, Tint(dice, theme.palette[dice.Below(4)]));
    SetFloat(e, pid::kGradientLoops, dice.Range(0.5f, 2.0f));
  }

  // Ghosts sit along the axis through the centre; light-bound elements stay
  // on the light.
  const bool ghost = type == kElementIris || type == kElementMultiIris || type == kElementRing ||
                     type == kElementCaustic;
  if (ghost && !core) SetPoint(e, pid::kDistance, dice.Range(-140, 200), 0);
  if (type == kElementHoop) SetFloat(e, pid::kHoopDistance, dice.Range(120, 260));
  SetFloat(e, pid::kRotation, dice.Range(0, 360));

  switch (type) {
    case kElementStreak:
      SetPoint(e, pid::kStretch, 100 * theme.streakStretch, 100);
      SetFloat(e, pid::kLength, dice.Range(30, 160));
      SetFloat(e, pid::kReplicatorCopies, float(1 + dice.Below(6)));
      SetFloat(e, pid::kReplicatorAngle, dice.Range(20, 180));
      break;
    case kElementMultiIris:
      SetFloat(e, pid::kObjectCount, float(6 + dice.Below(30)));
      SetFloat(e, pid::kSpread, dice.Range(60, 220));
      break;
    case kElementLensOrbs:
      SetFloat(e, pid::kObjectCount, float(12 + dice.Below(60)));
      SetFloat(e, pid::kLensRadius, dice.Range(30, 120));
      break;
    case kElementShimmer:
    case kElementGlint:
    case kElementSparkle:
    case kElementSpikeBall:
      ScaleFloat(e, pid::kComplexity, dice.Range(0.4f, 1.6f));
      ScaleFloat(e, pid::kLength, dice.Range(0.5f, 1.5f));
      break;
    case kElementRing:
      SetFloat(e, pid::kRingThickness, dice.Range(5, 40));
      break;
    case kElementHoop:
      SetFloat(e, pid::kCompletion, dice.Range(60, 300));
      break;
    case kElementCaustic:
      SetFloat(e, pid::kCoreDistortion, dice.Range(20, 100));
      break;
    default: break;
  }

  // Shaped elements pick polygon, circle or one of the shipped pictures.
  if (type == kElementIris || type == kElementMultiIris || type == kElementLensOrbs) {
    const int shape = dice.Below(3);
    SetInt(e, pid::kShapeType, shape);
    SetFloat(e, pid::kPolygonSides, float(5 + dice.Below(5)));
    if (shape == 2 && !textures.element.empty()) {
      const int pick = dice.Below(int(textures.element.size()));
      SetTexture(e, pick, textures.element[size_t(pick)]);
    }
  }

  // Some elements answer the light's position: they brighten or grow as it
  // nears the centre or the frame's border. The core stays as designed, so
  // a preset never fades out wherever its light goes.
  if (!core && dice.Chance(40)) {
    SetInt(e, pid::kEnableTrigger, 1);
    SetInt(e, pid::kTriggerType, dice.Below(3));
    SetFloat(e, pid::kBrightnessOffset, dice.Range(-80, 60));
    SetFloat(e, pid::kScaleOffset, dice.Range(-50, 50));
    SetFloat(e, pid::kOuterFalloff, dice.Range(10, 60));
  }
}

// One preset: a core on the light, the theme's signature types (more of
// them the stronger the preset), two types of the rotation (`serial` picks
// them), and the after-passes by chance.
void DesignPreset(Flare* flare, const Theme& theme, const Look& look, int serial,
                  const ShippedTextureNames& textures) {
  Dice dice(look.name);
  const bool haze = look.strength == Strength::haze;
  ClearElements(flare);
  ResetParamsToDefaults(&flare->params);
  SetInt(flare, pid::kColor, look.color);
  SetInt(flare, pid::kBlendMode, dice.Chance(theme.screenPercent) ? 1 : 0);
  SetFloat(flare, pid::kGlobalScale, dice.Range(80, 120));
  SetFloat(flare, pid::kSeed, float(dice.Below(100000)));

  std::vector<int32_t> types{kElementGlow};
  const int signatures = 1 + dice.Below(1 + RangeOf(look.strength).extraSignatures);
  for (int i = 0; i < signatures; ++i)
    if (const int32_t t = theme.signature[dice.Below(4)]) types.push_back(t);
  types.push_back(ElementPaletteOrder[serial % kTypeCount]);
  types.push_back(ElementPaletteOrder[(serial * 5 + 7) % kTypeCount]);
  for (size_t i = 0; i < types.size(); ++i)
    if (FlareElement* e = AddElement(flare, types[i])) DesignElement(e, theme, look, dice, textures, i == 0);

  // The flare is reused from preset to preset, and a reset keeps a stored
  // picture name: a preset without the lens pass names none.
  SetTexture(flare, 0, "");
  if (dice.Chance(theme.lensPercent) && !textures.glass.empty()) {
    const int pick = dice.Below(int(textures.glass.size()));
    SetTexture(flare, 1 + pick, textures.glass[size_t(pick)]);  // index 0 is "None"
    SetFloat(flare, pid::kLensBrightness, haze ? dice.Range(60, 150) : dice.Range(20, 80));
    SetFloat(flare, pid::kLensRadius, haze ? dice.Range(150, 250) : dice.Range(50, 140));
  }
  if (dice.Chance(theme.aberrationPercent)) {
    SetInt(flare, pid::kAberrationType, 1 + dice.Below(2));
    SetFloat(flare, pid::kAberrationIntensity, dice.Range(20, 150));
    SetFloat(flare, pid::kAberrationSpread, dice.Range(60, 200));
  }
  if (dice.Chance(theme.gradePercent)) {
    // Brightness scales every element; a contrast below zero pulls black
    // toward grey and so lifts the whole frame: only a haze does that.
    SetFloat(flare, pid::kBrightness, haze ? dice.Range(0, 15) : dice.Range(-15, 10));
    SetFloat(flare, pid::kContrast, haze ? dice.Range(-8, 10) : dice.Range(0, 30));
    SetFloat(flare, pid::kSaturation, dice.Range(-30, 40));
  }
}

// Measures the preset as its file reads back. A file keeps a picture by its
// name: the reader finds its place again in the texture lists it is given,
// so the copy is read against the renderer's lists, as the host and the
// preset browser read it (read without lists, every picture would fall back
// to the first entry of its list and the lens pass would draw none).
bool MeasureAsWritten(FlareRenderer* renderer, const Flare& flare, PresetLight& light) {
  std::vector<uint8_t> bytes(FlareFlatSize(&flare));
  Flare copy;
  const TextureListNames textures(renderer);
  return !bytes.empty() && FlattenFlare(&flare, bytes.data(), bytes.size()) == 0 &&
         UnflattenFlare(&copy, bytes.data(), bytes.size(), &textures) == 0 && MeasurePresetLight(renderer, copy, light);
}

// Brings a designed preset's light into its strength's range, measured as
// the user first sees it (preset_light.h). Each round measures what every
// element adds (the frame drawn without it). Lit corners come from an
// element grown too wide: the one that lights them most shrinks (then the
// lens pass dims). Too much light in all dims the core, and gently the
// accents; too little brightens the compact elements, those that leave the
// corners dark. The core gives way first: a quiet preset keeps its
// character in its accents. The design's shapes and colours stay. Without a renderer
// the preset stays as designed.
void FitLight(Flare* flare, const Look& look, FlareRenderer* renderer) {
  if (!renderer || flare->elements.empty()) return;
  const StrengthRange range = RangeOf(look.strength);
  const bool haze = look.strength == Strength::haze;
  for (int round = 0; round < 24; ++round) {
    PresetLight light;
    if (!MeasureAsWritten(renderer, *flare, light)) return;
    std::vector<PresetLight> adds(flare->elements.size());
    for (size_t i = 0; i < flare->elements.size(); ++i) {
      FlareParam* b = FindParam(flare->elements[i].get(), pid::kBrightness);
      const float kept = b->value.f;
      b->value.f = 0;
      PresetLight without;
      const bool measured = MeasureAsWritten(renderer, *flare, without);
      b->value.f = kept;
      if (measured) adds[i] = {light.mean - without.mean, light.corner - without.corner};
    }
    if (!haze && light.corner > kCornerAim) {
      const float f = float(std::clamp(0.95 * kCornerAim / light.corner, 0.4, 0.85));
      size_t widest = 0;
      for (size_t i = 1; i < adds.size(); ++i)
        if (adds[i].corner > adds[widest].corner) widest = i;
      if (adds[widest].corner > 0.5 * (light.corner - kCornerAim)) {
        ScaleFloat(flare->elements[widest].get(), pid::kScale, std::sqrt(f));
        ScaleFloat(flare->elements[widest].get(), pid::kBrightness, std::sqrt(f));
      } else {
        ScaleFloat(flare, pid::kLensBrightness, f);
        ScaleFloat(flare, pid::kLensRadius, std::sqrt(f));
        for (const auto& e : flare->elements) ScaleFloat(e.get(), pid::kBrightness, std::sqrt(f));
      }
    } else if (light.mean > range.high) {
      const float f = float(std::clamp(0.97 * range.high / light.mean, 0.3, 0.92));
      for (size_t i = 0; i < flare->elements.size(); ++i)
        ScaleFloat(flare->elements[i].get(), pid::kBrightness, i == 0 ? f : std::sqrt(f));
      ScaleFloat(flare, pid::kLensBrightness, f);
    } else if (light.mean < range.low) {
      const float f = float(std::clamp(1.03 * range.low / std::max(light.mean, 1e-3), 1.05, 1.6));
      bool changed = false;
      for (size_t i = 0; i < adds.size(); ++i) {
        if (i != 0 && adds[i].corner > 0.25 * adds[i].mean) continue;
        FlareParam* b = FindParam(flare->elements[i].get(), pid::kBrightness);
        const float before = b->value.f;
        ScaleFloat(flare->elements[i].get(), pid::kBrightness, f);
        changed |= b->value.f != before;
      }
      if (!changed) {
        // The compact elements are at their limit: the whole flare
        // brightens (which scales its elements, never lifts black).
        FlareParam* all = FindParam(flare, pid::kBrightness);
        if (all->value.f >= 40) return;
        SetFloat(flare, pid::kBrightness, std::min(40.0f, all->value.f + 8));
      }
    } else {
      return;
    }
  }
}

// "Name:RRGGBB:L" entries, "|" between them.
std::vector<Look> ParseLooks(const char* presets) {
  std::vector<Look> out;
  std::string all(presets);
  size_t at = 0;
  while (at <= all.size()) {
    const size_t bar = std::min(all.find('|', at), all.size());
    const std::string entry = all.substr(at, bar - at);
    at = bar + 1;
    const size_t a = entry.find(':'), b = entry.rfind(':');
    if (a == std::string::npos || b == a) continue;
    Look look;
    look.name = entry.substr(0, a);
    const uint32_t hex = uint32_t(std::stoul(entry.substr(a + 1, b - a - 1), nullptr, 16));
    look.color = Rgb(int(hex >> 16) & 255, int(hex >> 8) & 255, int(hex) & 255);
    const std::string level = entry.substr(b + 1);
    look.strength = level[0] == 's'   ? Strength::subtle
                    : level[0] == 'b' ? Strength::bold
                    : level[0] == 'h' ? Strength::haze
                                      : Strength::medium;
    look.spectral = level.find('*') != std::string::npos;
    out.push_back(look);
  }
  return out;
}

bool WriteFlare(const fs::path& path, const Flare& flare) {
  std::vector<uint8_t> bytes(FlareFlatSize(&flare));
  if (bytes.empty() || FlattenFlare(&flare, bytes.data(), bytes.size()) != 0) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out.flush());
}

}  // namespace

int WriteStockPresets(const fs::path& presetsRoot, const ShippedTextureNames& textures) {
  const fs::path dadova = presetsRoot / "Lens Dadova";
  std::error_code ec;
  fs::create_directories(dadova / "_Custom Presets", ec);
  if (ec) return -1;

  // The presets' light is fitted as the renderer draws it, with the
  // textures already written beside the presets.
  HeapMemory memory;
  FlareRenderer renderer;
  renderer.gpu.disabled = 1;
  const bool measuring = InitRenderer(&renderer, &memory, presetsRoot.parent_path().u8string().c_str()) == 0;

  Flare flare;
  int written = 0;
  for (const Theme& theme : kThemes) {
    const fs::path folder = dadova / fs::u8path(theme.folder);
    fs::create_directories(folder, ec);
    if (ec) break;
    for (const Look& look : ParseLooks(theme.presets)) {
      DesignPreset(&flare, theme, look, written, textures);
      FitLight(&flare, look, measuring ? &renderer : nullptr);
      if (!WriteFlare(folder / fs::u8path(look.name + ".lvp"), flare)) {
        ec = std::make_error_code(std::errc::io_error);
        break;
      }
      ++written;
    }
    if (ec) break;
  }
  if (measuring) ReleaseRenderer(&renderer);
  if (ec) return -1;

  // One custom object per element type, as the factory makes it.
  const fs::path objects = presetsRoot / "Custom Objects";
  fs::create_directories(objects, ec);
  if (ec) return -1;
  for (int i = 0; i < kTypeCount; ++i) {
    ClearElements(&flare);
    ResetParamsToDefaults(&flare.params);
    const int32_t type = ElementPaletteOrder[i];
    if (!AddElement(&flare, type) || !WriteFlare(objects / fs::u8path(std::string(ElementTypeName(type)) + ".lvp"), flare))
      return -1;
  }
  return written;
}
