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

namespace fs = std::filesystem;

namespace {

constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// A theme: the folder its presets live in, the colours and element types
// that give it its look, how it tends to use the after-passes, and the
// names of its presets ("|" between names). Every preset of a theme is
// built from the theme and a generator seeded by the preset's name.
struct Theme {
  const char* folder;  // below "Lens Dadova"; "/" separates levels
  int32_t palette[4];
  int32_t signature[4];  // element types the theme leans on (0: none)
  uint8_t screenPercent;  // chance of the Screen blend mode
  uint8_t lensPercent, aberrationPercent, gradePercent;  // chances of the after-passes
  float streakStretch;  // horizontal stretch of streaks (anamorphic looks)
  const char* names;
};

const Theme kThemes[] = {
    {"Cinematic/Anamorphic",
     {Rgb(90, 150, 255), Rgb(40, 90, 230), Rgb(170, 210, 255), Rgb(255, 200, 140)},
     {kElementStreak, kElementStreak, kElementGlow, kElementHoop}, 30, 40, 50, 40, 3.0f,
     "Blue Horizon|Widescreen Night|Chase Lights|Harbor Searchlight|Neon Alley|Car Lamp Sweep|Silver Streak|"
     "Overpass"},
    {"Cinematic/Blockbuster",
     {Rgb(255, 170, 80), Rgb(255, 120, 40), Rgb(255, 230, 190), Rgb(120, 170, 255)},
     {kElementGlow, kElementMultiIris, kElementStreak, kElementShimmer}, 20, 50, 40, 60, 1.5f,
     "Hero Shot|Final Reel|Explosion Flash|Desert Dawn|Golden Hour Hero|Rooftop Sunset|Helicopter Spot|"
     "Red Carpet"},
    {"Cinematic/Vintage Glass",
     {Rgb(255, 190, 120), Rgb(230, 150, 90), Rgb(200, 220, 160), Rgb(255, 240, 210)},
     {kElementIris, kElementRing, kElementLensOrbs, kElementCaustic}, 50, 80, 60, 80, 1.0f,
     "Old Cine Prime|Amber Coating|Eastern Block Lens|Swirl Bokeh|Faded Print|Film Noir Lamp|Sepia Window|"
     "Projector Beam"},
    {"Sci-Fi",
     {Rgb(80, 220, 255), Rgb(160, 90, 255), Rgb(60, 255, 170), Rgb(255, 80, 200)},
     {kElementSpikeBall, kElementHoop, kElementGlint, kElementRing}, 30, 30, 70, 50, 2.0f,
     "Warp Core|Plasma Engine|Star Gate|Orbital Station|Ion Thruster|Hyperdrive|Alien Beacon|Cyber Grid|"
     "Quantum Flash|Event Horizon"},
    {"Sci-Fi/Energy",
     {Rgb(120, 200, 255), Rgb(255, 255, 255), Rgb(100, 255, 220), Rgb(200, 120, 255)},
     {kElementSpikeBall, kElementShimmer, kElementCaustic, kElementSparkle}, 40, 20, 60, 40, 1.0f,
     "Force Field|Reactor|Tesla Coil|Photon Burst|Shield Hit|Teleport|Energy Orb"},
    {"Sci-Fi/Space",
     {Rgb(255, 240, 220), Rgb(120, 160, 255), Rgb(255, 140, 90), Rgb(200, 150, 255)},
     {kElementSparkle, kElementGlint, kElementGlow, kElementLensOrbs}, 40, 30, 40, 50, 1.0f,
     "Binary Star|Nebula Glow|Pulsar|Supernova|Solar Flare|Deep Field|Comet Tail|Moonrise Over Mars"},
    {"Natural Light/Sun",
     {Rgb(255, 220, 160), Rgb(255, 180, 90), Rgb(255, 250, 230), Rgb(150, 200, 255)},
     {kElementGlow, kElementShimmer, kElementMultiIris, kElementLensOrbs}, 60, 60, 30, 70, 1.0f,
     "Morning Sun|High Noon|Late Afternoon|Sunset Haze|Through the Trees|Sea Glare|Snow Glare|Desert Sun|"
     "Winter Sun|Summer Sky"},
    {"Natural Light/Night",
     {Rgb(180, 200, 255), Rgb(255, 200, 120), Rgb(120, 255, 180), Rgb(255, 150, 70)},
     {kElementGlow, kElementSparkle, kElementRing, kElementIris}, 50, 40, 30, 60, 1.0f,
     "Full Moon|Starlight|Northern Lights|Lighthouse|Campfire|Firefly|Street Lamp|Lantern"},
    {"Stage and Concert",
     {Rgb(255, 60, 160), Rgb(80, 120, 255), Rgb(255, 255, 255), Rgb(255, 200, 60)},
     {kElementStreak, kElementSpikeBall, kElementGlint, kElementMultiIris}, 30, 30, 50, 50, 1.5f,
     "Follow Spot|Strobe|Laser Show|Stadium Lights|Club Beam|Disco Ball|Backlight Rim|Smoke Machine|Encore|"
     "Spotlight Blue"},
    {"Practical Lights",
     {Rgb(255, 230, 200), Rgb(255, 60, 40), Rgb(60, 110, 255), Rgb(255, 170, 60)},
     {kElementGlow, kElementStreak, kElementIris, kElementHoop}, 40, 40, 30, 40, 2.0f,
     "Headlights|Police Lights|Flashlight|Welding Arc|Camera Flash|Neon Sign|Traffic Light|Candle|"
     "Fluorescent Tube|Airport Runway"},
    {"Abstract",
     {Rgb(255, 90, 90), Rgb(90, 255, 140), Rgb(90, 140, 255), Rgb(255, 230, 90)},
     {kElementRing, kElementCaustic, kElementMultiIris, kElementHoop}, 50, 30, 80, 70, 1.0f,
     "Prism|Kaleidoscope|Crystal Bloom|Halo Rings|Spectrum Burst|Dream Sequence|Liquid Gold|Ice Crystal|Ember|"
     "Ultraviolet"},
    {"Broadcast",
     {Rgb(255, 255, 255), Rgb(110, 180, 255), Rgb(255, 210, 110), Rgb(200, 230, 255)},
     {kElementGlint, kElementStreak, kElementSparkle, kElementShimmer}, 30, 20, 40, 40, 2.5f,
     "News Opener|Title Sweep|Logo Sting|Sports Intro|Trophy Glint|Channel Ident|Countdown|Lower Third"},
    {"Product Shots",
     {Rgb(255, 255, 255), Rgb(230, 240, 255), Rgb(255, 235, 200), Rgb(200, 255, 250)},
     {kElementGlint, kElementSparkle, kElementSpikeBall, kElementGlow}, 40, 20, 20, 50, 1.0f,
     "Chrome Glint|Diamond Sparkle|Watch Face|Glass Bottle|Gem Shine|Jewel Case|Polished Steel"},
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
// type's own counts, then maybe a trigger.
void DesignElement(FlareElement* e, const Theme& theme, Dice& dice, const ShippedTextureNames& textures,
                   bool core) {
  const int32_t type = e->type;
  ScaleFloat(e, pid::kBrightness, core ? dice.Range(0.8f, 1.2f) : dice.Range(0.25f, 0.8f));
  ScaleFloat(e, pid::kScale, core ? dice.Range(0.8f, 1.4f) : dice.Range(0.4f, 1.6f));
  SetFloat(e, pid::kSeed, float(dice.Below(100000)));

  const int colorSource = dice.Below(10);  // 0-1 global, 2-6 custom, 7-8 spectrum, 9 gradient
  SetInt(e, pid::kColor, Tint(dice, theme.palette[dice.Below(4)]));
  if (colorSource < 2) {
    SetInt(e, pid::kColorSource, 0);
  } else if (colorSource < 7) {
    SetInt(e, pid::kColorSource, 1);
  } else if (colorSource < 9) {
    SetInt(e, pid::kColorSource, 2);
  } else {
    SetInt(e, pid::kColorSource, 3);
    SetInt(e, pid::kColor2, Tint(dice, theme.palette[dice.Below(4)]));
    SetFloat(e, pid::kGradientLoops, dice.Range(0.5f, 3.0f));
  }

  // Ghosts sit along the axis through the centre; light-bound elements stay
  // on the light.
  const bool ghost = type == kElementIris || type == kElementMultiIris || type == kElementRing ||
                     type == kElementCaustic;
  if (ghost && !core) SetPoint(e, pid::kDistance, dice.Range(-160, 220), 0);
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
      SetFloat(e, pid::kObjectCount, float(6 + dice.Below(40)));
      SetFloat(e, pid::kSpread, dice.Range(60, 260));
      break;
    case kElementLensOrbs:
      SetFloat(e, pid::kObjectCount, float(20 + dice.Below(120)));
      SetFloat(e, pid::kLensRadius, dice.Range(30, 160));
      break;
    case kElementShimmer:
    case kElementGlint:
    case kElementSparkle:
    case kElementSpikeBall:
      ScaleFloat(e, pid::kComplexity, dice.Range(0.4f, 1.6f));
      ScaleFloat(e, pid::kLength, dice.Range(0.5f, 1.5f));
      break;
    case kElementRing:
      SetFloat(e, pid::kRingThickness, dice.Range(5, 60));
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
    SetFloat(e, pid::kBrightnessOffset, dice.Range(-80, 120));
    SetFloat(e, pid::kScaleOffset, dice.Range(-50, 80));
    SetFloat(e, pid::kOuterFalloff, dice.Range(10, 60));
  }
}

// One preset: a core on the light, the theme's signature types, two types
// of the rotation (`serial` picks them), and the after-passes by chance.
void DesignPreset(Flare* flare, const Theme& theme, int serial, const std::string& name,
                  const ShippedTextureNames& textures) {
  Dice dice(name);
  ClearElements(flare);
  ResetParamsToDefaults(&flare->params);
  SetInt(flare, pid::kColor, Tint(dice, theme.palette[0]));
  SetInt(flare, pid::kBlendMode, dice.Chance(theme.screenPercent) ? 1 : 0);
  SetFloat(flare, pid::kGlobalScale, dice.Range(80, 130));
  SetFloat(flare, pid::kSeed, float(dice.Below(100000)));

  std::vector<int32_t> types{kElementGlow};
  const int signatures = 1 + dice.Below(3);
  for (int i = 0; i < signatures; ++i)
    if (const int32_t t = theme.signature[dice.Below(4)]) types.push_back(t);
  types.push_back(ElementPaletteOrder[serial % kTypeCount]);
  types.push_back(ElementPaletteOrder[(serial * 5 + 7) % kTypeCount]);
  for (size_t i = 0; i < types.size(); ++i)
    if (FlareElement* e = AddElement(flare, types[i])) DesignElement(e, theme, dice, textures, i == 0);

  if (dice.Chance(theme.lensPercent) && !textures.glass.empty()) {
    const int pick = dice.Below(int(textures.glass.size()));
    SetTexture(flare, 1 + pick, textures.glass[size_t(pick)]);  // index 0 is "None"
    SetFloat(flare, pid::kLensBrightness, dice.Range(30, 150));
    SetFloat(flare, pid::kLensRadius, dice.Range(60, 250));
  }
  if (dice.Chance(theme.aberrationPercent)) {
    SetInt(flare, pid::kAberrationType, 1 + dice.Below(2));
    SetFloat(flare, pid::kAberrationIntensity, dice.Range(20, 150));
    SetFloat(flare, pid::kAberrationSpread, dice.Range(60, 200));
  }
  if (dice.Chance(theme.gradePercent)) {
    SetFloat(flare, pid::kBrightness, dice.Range(-15, 20));
    SetFloat(flare, pid::kContrast, dice.Range(-10, 30));
    SetFloat(flare, pid::kSaturation, dice.Range(-30, 40));
  }
}

bool WriteFlare(const fs::path& path, const Flare& flare) {
  std::vector<uint8_t> bytes(FlareFlatSize(&flare));
  if (bytes.empty() || FlattenFlare(&flare, bytes.data(), bytes.size()) != 0) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out.flush());
}

std::vector<std::string> SplitNames(const char* names) {
  std::vector<std::string> out;
  std::string current;
  for (const char* c = names;; ++c) {
    if (*c == '|' || *c == 0) {
      out.push_back(current);
      current.clear();
      if (*c == 0) break;
    } else {
      current += *c;
    }
  }
  return out;
}

}  // namespace

int WriteStockPresets(const fs::path& presetsRoot, const ShippedTextureNames& textures) {
  const fs::path dadova = presetsRoot / "Lens Dadova";
  std::error_code ec;
  fs::create_directories(dadova / "_Custom Presets", ec);
  if (ec) return -1;

  Flare flare;
  int written = 0;
  for (const Theme& theme : kThemes) {
    const fs::path folder = dadova / fs::u8path(theme.folder);
    fs::create_directories(folder, ec);
    if (ec) return -1;
    for (const std::string& name : SplitNames(theme.names)) {
      DesignPreset(&flare, theme, written, name, textures);
      if (!WriteFlare(folder / fs::u8path(name + ".lvp"), flare)) return -1;
      ++written;
    }
  }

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
