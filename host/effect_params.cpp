// The parameter list, parameter set-up and the source-type visibility rule.
#include "host/effect_params.h"

#include <cstdio>
#include <cstring>

#include "common/fixed_point.h"
#include "engine/render/renderer.h"  // RenderMode, ColorMode
#include "engine/ui_text.h"
#include "host/aegp_ref.h"
#include "host/command_cleanup.h"
#include "host/global_setup_seams.h"
#include "host/handlers.h"
#include "host/host_globals.h"
#include "host/host_memory.h"
#include "host/render_math/frame_timing.h"
#include "host/render_math/tracked_lights.h"
#include "host/suite_handler.h"

namespace {

// The kind decides which member of the host's definition union FillDefinition fills and which of
// the Row fields it reads.
enum class Kind : uint8_t { kButton, kPoint, kFloat, kCheckbox, kAngle, kColor, kPopup, kGroup, kGroupEnd, kMask,
                            kLayer, kOptions };

// Bit flags, combined in Row::flags: kCollapsed starts a group (or angle) folded, kPercent shows a
// float slider as a percentage.
enum RowFlags : uint8_t { kCollapsed = 1, kPercent = 2 };

// One parameter of the list. The name is text `text` of the text table, or
// "<text> <number>" for the numbered layer groups.
struct Row {
  // The parameter's id, which is also its slot in ParamIndexTable; it must be below kParamIdLimit.
  int16_t id;
  Kind kind;
  int16_t text;
  int8_t number;
  uint8_t flags;
  float def, def_y;  // Float default; Point defaults in percent; Checkbox and Popup defaults
  float valid_min, valid_max, slider_min, slider_max;
  int8_t precision;
  float tolerance;
  int16_t choices;  // Popup: labels; Checkbox: label
  int8_t choice_count;
};

// The button's text stays -1 because FillDefinition gives it a fixed name and never reads the text
// table for it.
constexpr Row Button(int16_t id) { return {id, Kind::kButton, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
constexpr Row Point(int16_t id, int16_t text, float x, float y) {
  return {id, Kind::kPoint, text, 0, 0, x, y, 0, 0, 0, 0, 0, 0, 0, 0};
}
constexpr Row Float(int16_t id, int16_t text, float def, float lo, float hi, float slo, float shi, int8_t precision,
                    float tolerance = 0, uint8_t flags = 0) {
  return {id, Kind::kFloat, text, 0, flags, def, 0, lo, hi, slo, shi, precision, tolerance, 0, 0};
}
// The checkbox label defaults to the parameter's own text when no label is given; the on state is
// stored as 1 or 0 in def.
constexpr Row Check(int16_t id, int16_t text, bool on, int16_t label = -1) {
  return {id, Kind::kCheckbox, text, 0, 0, on ? 1.f : 0.f, 0, 0, 0, 0, 0, 0, 0, label < 0 ? text : label, 0};
}
constexpr Row Angle(int16_t id, int16_t text) { return {id, Kind::kAngle, text, 0, kCollapsed, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
constexpr Row Color(int16_t id, int16_t text) { return {id, Kind::kColor, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
// The popup default is kept as a float in def and narrowed back to A_short when the definition is
// filled.
constexpr Row Popup(int16_t id, int16_t text, int8_t count, int16_t labels, int def) {
  return {id, Kind::kPopup, text, 0, 0, float(def), 0, 0, 0, 0, 0, 0, 0, labels, count};
}
constexpr Row Group(int16_t id, int16_t text, uint8_t flags = 0, int8_t number = 0) {
  return {id, Kind::kGroup, text, number, flags, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}
constexpr Row End(int16_t id) { return {id, Kind::kGroupEnd, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
constexpr Row Mask(int16_t id, int16_t text) { return {id, Kind::kMask, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
constexpr Row Layer(int16_t id, int16_t text) { return {id, Kind::kLayer, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
constexpr Row Options(int16_t id, int16_t text) {
  return {id, Kind::kOptions, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

constexpr int16_t kLayerText = 38, kCustomLayerText = 61, kSourceLayerText = 66;
constexpr int16_t kTimeSamplingText = 62, kTimeSamplingChoices = 63;

// The list in the host's order (row i has host index i + 1), built once at
// compile time; the numbered layer groups come from their id tables.
struct RowList {
  // One slot fewer than kEffectParamCount because host index 0 is the input layer, which has no
  // row; count starts at zero through the value-initialised RowList.
  Row rows[kEffectParamCount - 1];
  int count;
  constexpr void Add(const Row& row) { rows[count++] = row; }
  constexpr void AddLayerGroups(const LayerGroupIds* groups, int n, int16_t text) {
    for (int k = 0; k < n; ++k) {
      // Each numbered group adds four rows in a fixed order: group start, source layer,
      // time-sampling popup, group end. Its name is the text followed by k + 1, so the first group
      // of a table is numbered 1.
      Add(Group(int16_t(groups[k].group), text, kCollapsed, int8_t(k + 1)));
      Add(Layer(int16_t(groups[k].layer), kSourceLayerText));
      Add(Popup(int16_t(groups[k].time_sampling), kTimeSamplingText, 2, kTimeSamplingChoices, kTimeSamplingCurrentTime));
      Add(End(int16_t(groups[k].end)));
    }
  }
};

constexpr RowList BuildRows() {
  RowList l{};
  // The order of these calls is the host's parameter order. Moving a row moves every later host
  // index, which ParamIndexTable follows automatically.
  l.Add(Button(kIdFlareSetup));
  l.Add(Point(kIdPositionXY, 3, 30, 30));
  l.Add(Float(kIdPositionZ, 187, 0, -1000000, 1000000, -1000, 1000, 1, 0.1f));
  l.Add(Point(kIdCenterPosition, 23, 50, 50));
  l.Add(Float(kIdBrightness, 4, 100, 0, 1500, 0, 1500, 1, 0.1f));
  l.Add(Float(kIdScale, 5, 100, 0, 2000, 0, 2000, 1, 0.1f));
  l.Add(Check(kIdScaleOffset, 153, false));
  l.Add(Angle(kIdRotationOffset, 24));
  l.Add(Color(kIdColor, 6));
  l.Add(Popup(kIdColorMode, 213, 2, 214, 1));
  l.Add(Angle(kIdEvolution, 194));
  l.Add(Check(kIdGpu, 1, true, 2));
  l.Add(Group(kIdPositioningGroup, 25));
  l.Add(Popup(kIdSourceType, 26, 5, 27, 1));
  l.Add(Group(kId3DGroup, 191));
  l.Add(Check(kIdDisablePerspective3D, 78, false));
  l.Add(End(kId3DGroupEnd));
  l.Add(Group(kIdTrackLightsGroup, 28));
  l.Add(Popup(kIdSelectLights, 29, 3, 30, 1));
  l.Add(Popup(kIdNameStartsWith, 31, 11, 32, 1));
  l.Add(Check(kIdDisablePerspectiveLights, 78, false));
  l.Add(Check(kIdUseLightIntensity, 33, true));
  l.Add(Check(kIdScaleFromIntensity, 35, true));
  l.Add(Check(kIdUseLightColor, 34, true));
  l.Add(Float(kIdLightColorMix, 36, 100, 0, 100, 0, 100, 1, 0, kPercent));
  l.Add(Check(kIdRandomizeLights, 113, false));
  l.Add(End(kIdTrackLightsGroupEnd));
  l.Add(Group(kIdMaskGroup, 91));
  l.Add(Mask(kIdMask, 92));
  l.Add(Angle(kIdMaskPosition, 93));
  l.Add(End(kIdMaskGroupEnd));
  l.Add(Group(kIdLuminanceGroup, 101));
  l.Add(Layer(kIdLuminanceLayer, kSourceLayerText));
  l.Add(Popup(kIdLuminanceSampling, 201, 3, 202, 1));
  l.Add(Float(kIdLuminanceThreshold, 200, 0, 0, 100, 0, 100, 1, 0, kPercent));
  l.Add(Check(kIdTrackBrightness, 102, true));
  l.Add(Check(kIdTrackScale, 103, true));
  l.Add(Check(kIdTrackColor, 212, true));
  l.Add(End(kIdLuminanceGroupEnd));
  l.Add(End(kIdPositioningGroupEnd));
  l.Add(Group(kIdForegroundGroup, 37, kCollapsed));
  l.AddLayerGroups(kForegroundGroups, kForegroundLayers, kLayerText);
  l.Add(Check(kIdSampleColor, 211, false));
  l.Add(Popup(kIdSampleMethod, 39, 4, 40, 1));
  l.Add(Float(kIdLightRadius, 41, 5, 0, 20, 0, 20, 0));
  l.Add(End(kIdForegroundGroupEnd));
  l.Add(Group(kIdFlickerGroup, 106, kCollapsed));
  l.Add(Popup(kIdFlickerType, 170, 2, 171, 1));
  l.Add(Float(kIdFlickerSpeed, 108, 0, 0, 100, 0, 100, 1));
  l.Add(Float(kIdFlickerAmount, 107, 0, 0, 100, 0, 100, 1));
  l.Add(Check(kIdRandomizeMultiple, 109, true));
  l.Add(Float(kIdRandomSeed, 56, 0, 0, 10000, 0, 1000, 0));
  l.Add(End(kIdFlickerGroupEnd));
  l.Add(Group(kIdCustomGroup, 65, kCollapsed));
  l.AddLayerGroups(kCustomGroups, kCustomLayerSlots, kCustomLayerText);
  l.Add(End(kIdCustomGroupEnd));
  l.Add(Layer(kIdPreviewLayer, 137));
  l.Add(Group(kIdMotionBlurGroup, 219, kCollapsed));
  l.Add(Popup(kIdMotionBlur, 219, 2, 220, 1));
  l.Add(Float(kIdMotionBlurSamples, 221, 5, 2, 24, 2, 24, 0));
  l.Add(End(kIdMotionBlurGroupEnd));
  l.Add(Popup(kIdRenderMode, 48, 3, 49, 1));
  l.Add(Options(kIdOptions, 17));
  return l;
}
constexpr RowList kRowList = BuildRows();
constexpr const Row* kRows = kRowList.rows;
constexpr int kRowCount = kRowList.count;
// Adding a row without raising kEffectParamCount would make Add write past the array, which fails
// constant evaluation. Dropping a row instead trips this assertion.
static_assert(kRowCount + 1 == kEffectParamCount, "the input layer and 101 parameters");

// Linear search, meant for compile-time checks. An id missing from the list yields the first row,
// the button, whose choice_count is 0, so the assertions below fail for it.
constexpr const Row& RowOf(int32_t id) {
  for (int i = 0; i < kRowCount; ++i)
    if (kRows[i].id == id) return kRows[i];
  return kRows[0];
}

// Popups whose values the code names: each list is as long as its names.
static_assert(RowOf(kIdSourceType).choice_count == kSourceLuminance, "Source Type");
// Popup values count from 1, so the value named for the last choice equals the number of choices.
// For example, three render modes require kOverOriginal to be 3.
static_assert(RowOf(kIdRenderMode).choice_count == kOverOriginal, "Render Mode");
static_assert(RowOf(kIdColorMode).choice_count == kColorMultiply, "Color Mode");
static_assert(RowOf(kIdSelectLights).choice_count == kSelectLightsAll, "Select Lights");
static_assert(RowOf(kIdNameStartsWith).choice_count == kNameStartsLight, "Name Starts With");
static_assert(RowOf(kCustomGroups[0].time_sampling).choice_count == kTimeSamplingCurrentTime, "Time Sampling");

constexpr std::array<int32_t, kParamIdLimit> MakeIndexTable() {
  std::array<int32_t, kParamIdLimit> table{};
  // Ids that are not in the list keep index 0, the input layer's. A row at position i gets host
  // index i + 1.
  for (int i = 0; i < kRowCount; ++i) table[size_t(kRows[i].id)] = i + 1;
  return table;
}

// Scales by kFixedOne and truncates toward zero, so fractions below one fixed-point step are lost.
constexpr PF_Fixed Fixed(float v) { return PF_Fixed(v * kFixedOne); }

// strncpy leaves the buffer unterminated when the text fills it, so the last byte is set
// explicitly. Longer text is cut.
void CopyName(char (&name)[PF_MAX_EFFECT_PARAM_NAME_LEN + 1], const char* text) {
  std::strncpy(name, text, PF_MAX_EFFECT_PARAM_NAME_LEN);
  name[PF_MAX_EFFECT_PARAM_NAME_LEN] = '\0';
}

// Everything of the definition except the "Options" default.
void FillDefinition(const Row& row, PF_ParamDef& def) {
  // Starting from a zeroed record keeps the union members of other kinds zero, and leaves group
  // ends with an empty name.
  def = PF_ParamDef{};
  def.uu.id = row.id;
  if (row.kind == Kind::kButton)
    CopyName(def.name, "Flare Setup");
  else if (row.number)
    std::snprintf(def.name, sizeof def.name, "%s %d", UiText(row.text), row.number);
  else if (row.kind != Kind::kGroupEnd)
    CopyName(def.name, UiText(row.text));
  if (row.flags & kCollapsed) def.flags |= PF_ParamFlag_START_COLLAPSED;

  switch (row.kind) {
    case Kind::kButton:
      def.param_type = PF_Param_NO_DATA;
      def.ui_flags = PF_PUI_CONTROL;
      def.ui_width = 102;
      def.ui_height = 20;
      def.flags |= PF_ParamFlag_SUPERVISE;
      break;
    case Kind::kPoint:
      def.param_type = PF_Param_POINT;
      def.u.td.x_value = def.u.td.x_dephault = Fixed(row.def);
      def.u.td.y_value = def.u.td.y_dephault = Fixed(row.def_y);
      def.u.td.restrict_bounds = 0;
      break;
    case Kind::kFloat: {
      def.param_type = PF_Param_FLOAT_SLIDER;
      PF_FloatSliderDef& f = def.u.fs_d;
      f.value = f.dephault = row.def;
      f.valid_min = row.valid_min;
      f.valid_max = row.valid_max;
      f.slider_min = row.slider_min;
      f.slider_max = row.slider_max;
      f.precision = row.precision;
      f.curve_tolerance = row.tolerance;
      if (row.flags & kPercent) f.display_flags = PF_ValueDisplayFlag_PERCENT;
      break;
    }
    case Kind::kCheckbox:
      def.param_type = PF_Param_CHECKBOX;
      // The default is a single byte in the host's record.
      def.u.bd.value = PF_ParamValue(row.def);
      def.u.bd.dephault = PF_Boolean(row.def != 0);
      def.u.bd.u.nameptr = UiText(row.choices);
      break;
    case Kind::kAngle:
      def.param_type = PF_Param_ANGLE;
      def.u.ad.value = def.u.ad.dephault = Fixed(row.def);
      break;
    case Kind::kColor:
      def.param_type = PF_Param_COLOR;
      def.u.cd.value = def.u.cd.dephault = PF_Pixel{255, 255, 255, 255};
      break;
    case Kind::kPopup:
      def.param_type = PF_Param_POPUP;
      def.u.pd.num_choices = row.choice_count;
      // A row default of 1.f becomes choice 1. The labels come from one text-table entry that
      // holds all the choices.
      def.u.pd.value = def.u.pd.dephault = A_short(row.def);
      def.u.pd.u.namesptr = UiText(row.choices);
      break;
    case Kind::kGroup:
      def.param_type = PF_Param_GROUP_START;
      break;
    case Kind::kGroupEnd:
      def.param_type = PF_Param_GROUP_END;
      break;
    case Kind::kMask:
      def.param_type = PF_Param_PATH;
      def.u.path_d.dephault = 0;
      break;
    case Kind::kLayer:
      def.param_type = PF_Param_LAYER;
      def.u.ld.dephault = PF_LayerDefault_NONE;
      break;
    case Kind::kOptions:
      def.param_type = PF_Param_ARBITRARY_DATA;
      def.ui_flags = PF_PUI_NO_ECW_UI;
      def.flags |= PF_ParamFlag_CANNOT_TIME_VARY;
      def.u.arb_d.id = kOptionsArbitraryId;
      def.u.arb_d.refconPV = reinterpret_cast<void*>(1);
      break;
  }
}

// Adds the "Options" parameter with a new default flare as its default; the
// host owns the flare once the parameter is added.
PF_Err AddOptionsParam(PF_InData* in_data, PF_ParamDef& def) {
  // The default flare is made in the command's memory and handed over only if the host accepts the
  // parameter. On failure it is disposed here, because nothing else would take it back.
  CommandMemory memory(in_data);
  MemoryHandle flare = nullptr;
  if (PF_Err err = CreateDefaultFlare(&memory, &flare)) return err;
  PF_Handle handle = ToHost(flare);
  def.u.arb_d.dephault = handle;
  if (PF_Err err = in_data->inter.add_param(in_data->effect_ref, -1, &def)) {
    DisposeFlareHandle(memory, handle);
    return err;
  }
  // Done last, after add_param has succeeded, so that every failure path above still owns the
  // handle.
  memory.Keep(handle);
  return PF_Err_NONE;
}

}  // namespace

std::array<int32_t, kParamIdLimit> ParamIndexTable = MakeIndexTable();

// Returns the full number of ranges even when capacity is smaller, writing only the first capacity
// entries. With s == kSource3D, the XY point, Z and the 3D group are shown, and the light, mask
// and luminance groups are hidden. With s == kSource2D only the XY point of these stays visible.
int SourceTypeVisibility(int32_t s, ParamVisibility* out, int capacity) {
  const ParamVisibility ranges[] = {
      {ParamIndex(kIdPositionXY), ParamIndex(kIdPositionXY), !(s == kSource2D || s == kSource3D)},
      {ParamIndex(kIdPositionZ), ParamIndex(kIdPositionZ), s != kSource3D},
      {ParamIndex(kId3DGroup), ParamIndex(kId3DGroupEnd), s != kSource3D},
      {ParamIndex(kIdTrackLightsGroup), ParamIndex(kIdTrackLightsGroupEnd), s != kSourceTrackLights},
      {ParamIndex(kIdMaskGroup), ParamIndex(kIdMaskGroupEnd), s != kSourceMask},
      {ParamIndex(kIdLuminanceGroup), ParamIndex(kIdLuminanceGroupEnd), s != kSourceLuminance},
  };
  // Currently six ranges, which the caller's buffer of eight holds.
  const int count = int(sizeof ranges / sizeof ranges[0]);
  for (int i = 0; i < count && i < capacity; ++i) out[i] = ranges[i];
  return count;
}

PF_Err ParamsSetup(PF_InData* in_data, PF_OutData* out_data) {
  // Without the add_param callback no parameter can be added.
  if (!in_data->inter.add_param) return PF_Err_INVALID_CALLBACK;
  // The host numbers parameters in the order they are added, so walking kRows in order gives row i
  // host index i + 1.
  for (int i = 0; i < kRowCount; ++i) {
    const Row& row = kRows[i];
    PF_ParamDef def;
    FillDefinition(row, def);
    // Writes the same index MakeIndexTable gives for this row.
    ParamIndexTable[size_t(row.id)] = i + 1;
    PF_Err err = row.kind == Kind::kOptions ? AddOptionsParam(in_data, def)
                                            : in_data->inter.add_param(in_data->effect_ref, -1, &def);
    // A failure stops the list partway; the error is the command's result.
    if (err) return err;
    // Only the Flare Setup button draws its own control; it is registered for events in the effect
    // controls.
    if (row.kind == Kind::kButton && in_data->inter.register_ui) {
      // Events of the effect controls only; the result is not needed.
      PF_CustomUIInfo ui{};
      ui.events = PF_CustomEFlag_EFFECT;
      in_data->inter.register_ui(in_data->effect_ref, &ui);
    }
  }
  // Counts the input layer too, one more than the rows added.
  out_data->num_params = kEffectParamCount;
  return PF_Err_NONE;
}

PF_Err UpdateParamsUI(PF_InData* in_data, PF_ParamDef* params[]) {
  const int32_t source_index = ParamIndex(kIdSourceType);
  // params is indexed by host index, so the Source Type popup is found through ParamIndex.
  if (!params || !params[source_index]) return PF_Err_BAD_CALLBACK_PARAM;
  const int32_t source = params[source_index]->u.pd.value;

  SuiteHandler suites(in_data->pica_basicP);
  auto* pf_interface = suites.Get<AEGP_PFInterfaceSuite1>(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion);
  auto* streams = suites.Get<AEGP_StreamSuite2>(kAEGPStreamSuite, kAEGPStreamSuiteVersion);
  auto* dynamic = suites.Get<AEGP_DynamicStreamSuite2>(kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion);
  auto* effects = suites.Get<AEGP_EffectSuite2>(kAEGPEffectSuite, kAEGPEffectSuiteVersion);
  // All four suites are needed before any stream is touched; a missing one fails the whole update.
  if (!pf_interface || !streams || !dynamic || !effects) return PF_Err_INTERNAL_STRUCT_DAMAGED;

  AegpRef<AEGP_EffectRefH> effect(effects->AEGP_DisposeEffect);
  if (A_Err err = pf_interface->AEGP_GetNewEffectForEffect(AegpPluginId, in_data->effect_ref, effect.out()))
    return err;

  // Room for more ranges than SourceTypeVisibility currently returns, so none are cut off.
  ParamVisibility ranges[8];
  const int count = SourceTypeVisibility(source, ranges, 8);
  for (int r = 0; r < count; ++r) {
    // Ranges are inclusive, so a group's start, its members and its end are hidden or shown
    // together.
    for (int32_t index = ranges[r].first_index; index <= ranges[r].last_index; ++index) {
      AegpRef<AEGP_StreamRefH> stream(streams->AEGP_DisposeStream);
      if (A_Err err = streams->AEGP_GetNewEffectStreamByIndex(AegpPluginId, effect.get(), index, stream.out()))
        return err;
      if (A_Err err = dynamic->AEGP_SetDynamicStreamFlag(stream.get(), AEGP_DynStreamFlag_HIDDEN, false,
                                                         ranges[r].hidden))
        return err;
      // Releases each stream inside the loop, so that a failed release is returned and only one
      // stream is held at a time.
      if (A_Err err = stream.Reset()) return err;
    }
  }
  // Releasing the effect reference explicitly lets its error become the command's result.
  return effect.Reset();
}
