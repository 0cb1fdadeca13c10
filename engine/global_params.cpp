/*
 * Builds the document's parameter lists from static row tables. MakeParam turns one ParamRow into
 * a FlareParam through the Init*Param builders, and AppendRows appends a span of rows.
 * InitGlobalParams fills a flare's global list. AddParamSection appends one numbered section to an
 * element, choosing sub-tables by the element's type and by ids already in its list. Each
 * parameter starts from an all-zero record with its value set to its default. Names and choice
 * texts come from UiText.
 */
#include "engine/global_params.h"

#include <cstring>

#include "engine/param_ids.h"
#include "engine/param_rows.h"
#include "engine/ui_text.h"

using namespace lvdoc;

namespace {

FlareParam BlankParam(const char* name, int32_t id, int32_t kind) {
  FlareParam p;
  // Zeroing the whole record first keeps every unnamed byte of the 32-byte value block at 0, as
  // the file layout needs, and starts disabledMask at 0.
  std::memset(&p, 0, sizeof p);
  p.name = name;
  p.id = id;
  p.kind = kind;
  return p;
}

// Global list, in order.
const ParamRow kGlobalRows[] = {
    Grp(67, "Common Settings"),
    Flt(5, "Scale", pid::kGlobalScale, 100, 0, 1000, kUnitPercent),
    Chk(153, "Scale Offset", pid::kScaleOffsetSwitch, false),
    Flt(45, "Aspect Ratio", pid::kAspectRatio, 1, 0, 20, kUnitTwoDecimals),
    Cho(46, "Blend Mode", pid::kBlendMode, 47, 0),
    Col(6, "Color", pid::kColor, 0xB4927E),
    Flt(79, "Global Seed", pid::kSeed, 5000, 0, 100000, kUnitInteger),
    Grp(94, "Matte Box Controls"),
    Cho(95, "Shape", pid::kMatteShape, 96, 0),
    Flt(97, "Start Range", pid::kMatteStartRange, 25, 0, 5000, kUnitOneDecimal),
    Flt(98, "Fade Amount", pid::kMatteFadeAmount, 25, 0, 500, kUnitOneDecimal),
    Grp(183, "Lens Texture"),
    Tex(60, "Texture Image", true),
    Flt(136, "Illumination Radius", pid::kLensRadius, 100, 0, 1000, kUnitOneDecimal),
    Flt(184, "Falloff", pid::kLensFalloff, 0.5f, 0, 1, kUnitOneDecimal),
    Flt(4, "Brightness", pid::kLensBrightness, 50, 0, 500, kUnitOneDecimal),
    Pnt(5, "Scale", pid::kScale, 100, 100, 0, 500, kUnitPercent, true),
    Pnt(19, "Offset", pid::kOffset, 0, 0, 0, 0, kUnitOneDecimal),
    Grp(112, "Chromatic Aberration"),
    Cho(125, "Aberration Type", pid::kAberrationType, 126, 0),
    Flt(163, "Intensity", pid::kAberrationIntensity, 0, 0, 500, kUnitOneDecimal),
    Flt(54, "Spread", pid::kAberrationSpread, 100, 0, 500, kUnitPercent),
    Grp(141, "Color Correction"),
    Flt(4, "Brightness", pid::kBrightness, 0, -100, 100, kUnitPercent),
    Flt(140, "Contrast", pid::kContrast, 0, -100, 100, kUnitPercent),
    Flt(124, "Saturation", pid::kSaturation, 0, -100, 100, kUnitPercent),
};
// Ties the global table to kGlobalParamCount, so adding or removing a row needs the constant
// changed too. The table holds two Scale and two Brightness rows under different ids, so FindParam
// and the reader keep them apart. A Float or Point with equal limits, such as Offset with 0 and 0,
// is unbounded.
static_assert(sizeof kGlobalRows / sizeof kGlobalRows[0] == kGlobalParamCount, "26 global parameters");

// Section 0, "Common Settings", split around its type-dependent rows.
const ParamRow kCommonHead[] = {
    Grp(67, "Common Settings"),
    Flt(4, "Brightness", pid::kBrightness, 100, 0, 1000, kUnitOneDecimal),
    Flt(5, "Scale", pid::kScale, 100, 0, 1000, kUnitPercent),
    Pnt(164, "Stretch", pid::kStretch, 100, 100, 0, 1000, kUnitPercent),
};
// Most element types get this two-axis Point limited to -500..500. Hoop instead gets the single
// Float below, default 100, whose equal limits leave it unbounded.
const ParamRow kCommonDistance[] = {Pnt(18, "Distance", pid::kDistance, 0, 0, -500, 500, kUnitOneDecimal)};
const ParamRow kCommonHoopDistance[] = {Flt(18, "Distance", pid::kHoopDistance, 100, 0, 0, kUnitOneDecimal)};
const ParamRow kCommonOffset[] = {Pnt(19, "Offset", pid::kOffset, 0, 0, 0, 0, kUnitOneDecimal)};
// AddParamSection leaves these two rows out for kElementHoop and kElementLensOrbs.
const ParamRow kCommonTranslation[] = {
    Cho(21, "Translation", pid::kTranslation, 22, 0),
    Pnt(73, "Custom Translation", pid::kCustomTranslation, 100, 100, 0, 100, kUnitPercent),
};
// Element aspect goes up to 100, while the global Aspect Ratio stops at 20.
const ParamRow kCommonAspect[] = {Flt(45, "Aspect Ratio", pid::kAspectRatio, 1, 0, 100, kUnitTwoDecimals)};

// Section 1, "Colorize"; "Color Source" defaults to Spectrum for Ring and Hoop.
const ParamRow kColorize[] = {
    Grp(68, "Colorize"),
    Cho(42, "Color Source", pid::kColorSource, 44, 0),
    Col(185, "Color 1", pid::kColor, 0xFFFFFF),
    Col(186, "Color 2", pid::kColor2, 0xFFFFFF),
    Flt(173, "Gradient Loops", pid::kGradientLoops, 1, 0, 10, kUnitOneDecimal),
    Flt(180, "Gradient Offset", pid::kGradientOffset, 0, 0, 0, kUnitAngleWrap),
    Chk(181, "Reverse Gradient", pid::kReverseGradient, false),
};

const ParamRow kAdvanced[] = {
    Grp(72, "Advanced Settings"),
    Chk(50, "Ignore 3D Perspective", pid::kIgnorePerspective, false),
    Chk(75, "Ignore Global Brightness", pid::kIgnoreGlobalBrightness, false),
    Chk(76, "Ignore Global Scale", pid::kIgnoreGlobalScale, false),
};

const ParamRow kMatteBox[] = {
    Grp(94, "Matte Box Controls"),
    Flt(99, "Start Range Offset", pid::kStartRangeOffset, 0, 0, 0, kUnitOneDecimal),
    Chk(100, "Exclude From Matte Box", pid::kExcludeFromMatte, false),
};

// Section 4, "Dynamic Triggering": head, conditional offsets, tail.
const ParamRow kTriggerHead[] = {
    Grp(145, "Dynamic Triggering"),
    Chk(192, "Enable Trigger", pid::kEnableTrigger, true),
    Flt(152, "Brightness Offset", pid::kBrightnessOffset, 0, -1000, 1000, kUnitPercent),
    Flt(153, "Scale Offset", pid::kScaleOffset, 0, -1000, 1000, kUnitPercent),
    Pnt(218, "Stretch Offset", pid::kStretchOffset, 0, 0, -1000, 1000, kUnitPercent),
};
// Each offset row is added only when the element already has the matching base parameter or is the
// matching type, as section 4 of AddParamSection decides.
const ParamRow kRotationOffset[] = {Flt(24, "Rotation Offset", pid::kRotationOffset, 0, 0, 0, kUnitAngle)};
// Completion Offset is held to -360..360, while Rotation Offset has equal limits and is unbounded.
const ParamRow kCompletionOffset[] = {Flt(155, "Completion Offset", pid::kCompletionOffset, 0, -360, 360, kUnitAngle)};
const ParamRow kOutlineOffset[] = {
    Flt(165, "Outline Intensity Offset", pid::kOutlineIntensityOffset, 0, -500, 500, kUnitPercent)};
const ParamRow kSpreadOffset[] = {Flt(179, "Spread Offset", pid::kSpreadOffset, 0, -500, 500, kUnitOneDecimal)};
const ParamRow kThicknessOffset[] = {Flt(216, "Thickness Offset", pid::kThicknessOffset, 0, -100, 100, kUnitPercent)};
// Color Shift is the only row in these section tables built with color option 1. Offset Trigger
// Location has both limits 0, so it is unbounded.
const ParamRow kTriggerTail[] = {
    Col(161, "Color Shift", pid::kColorShift, 0xFFFFFF, 1),
    Cho(146, "Trigger Type", pid::kTriggerType, 147, 0),
    Cho(158, "Trigger Mode", pid::kTriggerMode, 159, 0),
    Chk(182, "Invert Trigger", pid::kInvertTrigger, false),
    Flt(154, "Border Width", pid::kBorderWidth, 0, 0, 1000, kUnitOneDecimal),
    Flt(148, "Expansion", pid::kExpansion, 0, -50, 1000, kUnitOneDecimal),
    Flt(157, "Inner Falloff Range", pid::kInnerFalloff, 25, 0, 1000, kUnitOneDecimal),
    Flt(149, "Outer Falloff Range", pid::kOuterFalloff, 25, 0, 1000, kUnitOneDecimal),
    Cho(150, "Falloff Type", pid::kFalloffType, 151, 0),
    Pnt(217, "Trigger Stretch", pid::kTriggerStretch, 100, 100, 0, 1000, kUnitPercent),
    Chk(156, "Preview Trigger", pid::kPreviewTrigger, false),
    Pnt(160, "Offset Trigger Location", pid::kTriggerLocation, 0, 0, 0, 0, kUnitOneDecimal),
    Chk(167, "1-Way Brightness", pid::kOneWayBrightness, false),
    Chk(168, "1-Way Scale", pid::kOneWayScale, false),
    Chk(169, "1-Way Color", pid::kOneWayColor, false),
};

// Animation starts enabled, but with speed 0.
const ParamRow kAnimation[] = {
    Grp(193, "Animation Controls"),
    Chk(195, "Enable", pid::kAnimationEnable, true),
    Flt(108, "Speed", pid::kAnimationSpeed, 0, 0, 250, kUnitOneDecimal),
    Flt(107, "Amount", pid::kAnimationAmount, 50, 0, 100, kUnitOneDecimal),
};

// True when the element's own list already holds a parameter with this id.
bool Holds(const FlareElement* e, int32_t id) { return FindParam(e, id) != nullptr; }

}  // namespace

FlareParam InitFloatParam(const char* name, int32_t id, float def, float minValue, float maxValue, int32_t unit) {
  FlareParam p = BlankParam(name, id, kParamFloat);
  p.def.f.defaultValue = def;
  p.def.f.minValue = minValue;
  p.def.f.maxValue = maxValue;
  p.def.f.unit = unit;
  // The value starts at the default, so a new parameter needs no reset.
  p.value.f = def;
  return p;
}

FlareParam InitPointParam(const char* name, int32_t id, float defX, float defY, float minValue, float maxValue,
                          int32_t unit, bool hasLink) {
  FlareParam p = BlankParam(name, id, kParamPoint);
  p.def.point.defaultX = defX;
  p.def.point.defaultY = defY;
  p.def.point.minValue = minValue;
  p.def.point.maxValue = maxValue;
  p.def.point.unit = unit;
  p.def.point.hasLink = hasLink ? 1 : 0;
  p.value.point.x = defX;
  p.value.point.y = defY;
  // linked starts at 1, the same value ResetParamsToDefaults restores.
  p.value.point.linked = 1;
  return p;
}

FlareParam InitColorOrCheckParam(const char* name, int32_t id, int32_t defaultInt, bool isColor, uint8_t option) {
  // Color and Checkbox share one builder because their limits and value words have the same
  // layout. Only the kind tells them apart.
  FlareParam p = BlankParam(name, id, isColor ? kParamColor : kParamCheckbox);
  p.def.color.defaultInt = defaultInt;
  p.def.color.option = option;
  p.value.color.color = defaultInt;  // same words as check.state / check.second
  p.value.color.enabled = 0;
  return p;
}

FlareParam InitChoiceParam(const char* name, int32_t id, const char* choices, int32_t defaultIndex) {
  FlareParam p = BlankParam(name, id, kParamChoice);
  p.def.choice.defaultIndex = defaultIndex;
  p.def.choice.choices = choices;
  p.value.index = defaultIndex;
  return p;
}

FlareParam InitTextureParam(const char* name, bool useLensList) {
  // The id is always kTextureParamId. The value stays all zero, which gives index 0 and an empty
  // name.
  FlareParam p = BlankParam(name, kTextureParamId, kParamTexture);
  p.def.texture.useLensList = useLensList ? 1 : 0;
  return p;
}

// Every group shares kGroupParamId, which is why that id is exempt from the unique-id rule.
FlareParam InitGroupParam(const char* name) { return BlankParam(name, kGroupParamId, kParamGroup); }

namespace lvdoc {

FlareParam MakeParam(const ParamRow& r) {
  // Names and choice labels are looked up through UiText when each parameter is built.
  const char* name = UiText(r.text);
  switch (r.kind) {
    case kParamFloat: return InitFloatParam(name, r.id, r.a, r.b, r.c, r.i);
    case kParamPoint: return InitPointParam(name, r.id, r.a, r.b, r.c, r.d, r.i, r.flag != 0);
    case kParamColor: return InitColorOrCheckParam(name, r.id, r.i, true, r.flag);
    // Checkbox rows always get option 0, whatever the row holds.
    case kParamCheckbox: return InitColorOrCheckParam(name, r.id, r.i, false, 0);
    case kParamChoice: return InitChoiceParam(name, r.id, UiText(r.choices), r.i);
    // A nonzero r.i selects the lens list. r.id is not used for textures.
    case kParamTexture: return InitTextureParam(name, r.i != 0);
    // Group and any unknown kind become a header row.
    default: return InitGroupParam(name);
  }
}

void AppendRows(std::vector<FlareParam>* list, RowSpan rows) {
  // Reserving the final size first means at most one reallocation per span.
  list->reserve(list->size() + rows.count);
  for (size_t i = 0; i < rows.count; ++i) list->push_back(MakeParam(rows.rows[i]));
}

// Returns every table under a label, in declaration order, each as a span over its static rows.
std::vector<NamedSpan> GlobalParamTables() {
  return {{"global", Span(kGlobalRows)},           {"common head", Span(kCommonHead)},
          {"distance", Span(kCommonDistance)},     {"hoop distance", Span(kCommonHoopDistance)},
          {"offset", Span(kCommonOffset)},         {"translation", Span(kCommonTranslation)},
          {"aspect", Span(kCommonAspect)},         {"colorize", Span(kColorize)},
          {"advanced", Span(kAdvanced)},           {"matte box", Span(kMatteBox)},
          {"trigger head", Span(kTriggerHead)},    {"rotation offset", Span(kRotationOffset)},
          {"completion offset", Span(kCompletionOffset)}, {"outline offset", Span(kOutlineOffset)},
          {"spread offset", Span(kSpreadOffset)},  {"thickness offset", Span(kThicknessOffset)},
          {"trigger tail", Span(kTriggerTail)},    {"animation", Span(kAnimation)}};
}

}  // namespace lvdoc

void InitGlobalParams(Flare* flare) {
  if (flare == nullptr) return;
  // Zeroing the 64-byte field leaves every byte after the text at 0.
  std::memset(flare->name, 0, sizeof flare->name);
  std::strcpy(flare->name, "GLOBAL PARAMETERS");
  flare->type = kFlareGlobalType;
  // Appends to the list as it stands, so it expects the empty list the constructor provides.
  AppendRows(&flare->params, Span(kGlobalRows));
}

// Sections are 0 to 5, and any other number adds nothing. Each call appends, so adding one section
// twice duplicates its rows.
void AddParamSection(FlareElement* element, int32_t section) {
  if (element == nullptr) return;
  std::vector<FlareParam>* list = &element->params;
  const int32_t type = element->type;
  switch (section) {
    case 0:
      AppendRows(list, Span(kCommonHead));
      // Example: a Hoop gets the head rows, the Float Distance, Offset and Aspect Ratio. A Lens
      // Orbs element gets the head rows, Offset and Aspect Ratio. Every other type also gets the
      // Point Distance and the two translation rows.
      if (type == kElementHoop) {
        AppendRows(list, Span(kCommonHoopDistance));
      } else if (type != kElementLensOrbs) {
        AppendRows(list, Span(kCommonDistance));
      }
      AppendRows(list, Span(kCommonOffset));
      if (type != kElementHoop && type != kElementLensOrbs) AppendRows(list, Span(kCommonTranslation));
      AppendRows(list, Span(kCommonAspect));
      break;
    case 1: {
      const size_t at = list->size();
      AppendRows(list, Span(kColorize));
      if (type == kElementRing || type == kElementHoop) {
        // Color Source sits one past the section start because the group header comes first, so
        // inserting a row before it in the colorize table breaks this lookup.
        FlareParam& source = (*list)[at + 1];  // "Color Source"
        // Setting the default as well as the value keeps Spectrum after ResetParamsToDefaults.
        source.def.choice.defaultIndex = 2;     // Spectrum
        source.value.index = 2;
      }
      break;
    }
    case 2:
      AppendRows(list, Span(kAdvanced));
      break;
    case 3:
      AppendRows(list, Span(kMatteBox));
      break;
    case 4: {
      // The conditions look at the list before anything of this section is added.
      const bool rotation = Holds(element, pid::kRotation);
      const bool completion = Holds(element, pid::kCompletion);
      const bool outline = Holds(element, pid::kOutlineIntensity);
      AppendRows(list, Span(kTriggerHead));
      if (rotation) AppendRows(list, Span(kRotationOffset));
      if (completion) AppendRows(list, Span(kCompletionOffset));
      if (outline) AppendRows(list, Span(kOutlineOffset));
      // The spread and thickness offsets depend on the element type alone.
      if (type == kElementSparkle) AppendRows(list, Span(kSpreadOffset));
      if (type == kElementRing) AppendRows(list, Span(kThicknessOffset));
      // The tail follows all optional offsets, so where it starts in the list depends on the
      // element's rows.
      AppendRows(list, Span(kTriggerTail));
      break;
    }
    case 5:
      AppendRows(list, Span(kAnimation));
      break;
    default:
      break;
  }
}
