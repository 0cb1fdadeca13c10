// The parameter list, parameter set-up and the source-type visibility rule.
#include "host/effect_params.h"

#include <cstdio>
#include <cstring>

#include "common/fixed_point.h"
#include "engine/ui_text.h"
#include "host/aegp_ref.h"
#include "host/command_cleanup.h"
#include "host/global_setup_seams.h"
#include "host/handlers.h"
#include "host/host_globals.h"
#include "host/host_memory.h"
#include "host/suite_handler.h"

namespace {

enum class Kind : uint8_t { kButton, kPoint, kFloat, kCheckbox, kAngle, kColor, kPopup, kGroup, kGroupEnd, kMask,
                            kLayer, kOptions };

enum RowFlags : uint8_t { kCollapsed = 1, kPercent = 2 };

// One parameter of the list. The name is text `text` of the text table, or
// "<text> <number>" for the numbered layer groups.
struct Row {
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

constexpr Row Button(int16_t id) { return {id, Kind::kButton, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
constexpr Row Point(int16_t id, int16_t text, float x, float y) {
  return {id, Kind::kPoint, text, 0, 0, x, y, 0, 0, 0, 0, 0, 0, 0, 0};
}
constexpr Row Float(int16_t id, int16_t text, float def, float lo, float hi, float slo, float shi, int8_t precision,
                    float tolerance = 0, uint8_t flags = 0) {
  return {id, Kind::kFloat, text, 0, flags, def, 0, lo, hi, slo, shi, precision, tolerance, 0, 0};
}
constexpr Row Check(int16_t id, int16_t text, bool on, int16_t label = -1) {
  return {id, Kind::kCheckbox, text, 0, 0, on ? 1.f : 0.f, 0, 0, 0, 0, 0, 0, 0, label < 0 ? text : label, 0};
}
constexpr Row Angle(int16_t id, int16_t text) { return {id, Kind::kAngle, text, 0, kCollapsed, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
constexpr Row Color(int16_t id, int16_t text) { return {id, Kind::kColor, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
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

// In the host's order; row i has host index i + 1.
constexpr Row kRows[] = {
    Button(107),
    Point(1, 3, 30, 30),
    Float(60, 187, 0, -1000000, 1000000, -1000, 1000, 1, 0.1f),
    Point(2, 23, 50, 50),
    Float(3, 4, 100, 0, 1500, 0, 1500, 1, 0.1f),
    Float(4, 5, 100, 0, 2000, 0, 2000, 1, 0.1f),
    Check(105, 153, false),
    Angle(5, 24),
    Color(6, 6),
    Popup(94, 213, 2, 214, 1),
    Angle(73, 194),
    Check(7, 1, true, 2),
    Group(8, 25),
    Popup(9, 26, 5, 27, 1),
    Group(70, 191),
    Check(71, 78, false),
    End(72),
    Group(10, 28),
    Popup(11, 29, 3, 30, 1),
    Popup(12, 31, 11, 32, 1),
    Check(40, 78, false),
    Check(13, 33, true),
    Check(15, 35, true),
    Check(14, 34, true),
    Float(16, 36, 100, 0, 100, 0, 100, 1, 0, kPercent),
    Check(55, 113, false),
    End(17),
    Group(41, 91),
    Mask(42, 92),
    Angle(43, 93),
    End(44),
    Group(45, 101),
    Layer(49, kSourceLayerText),
    Popup(74, 201, 3, 202, 1),
    Float(75, 200, 0, 0, 100, 0, 100, 1, 0, kPercent),
    Check(47, 102, true),
    Check(46, 103, true),
    Check(93, 212, true),
    End(48),
    End(18),
    Group(19, 37, kCollapsed),
    Group(61, kLayerText, kCollapsed, 1),
    Layer(20, kSourceLayerText),
    Popup(67, kTimeSamplingText, 2, kTimeSamplingChoices, kCurrentTime),
    End(64),
    Group(62, kLayerText, kCollapsed, 2),
    Layer(57, kSourceLayerText),
    Popup(68, kTimeSamplingText, 2, kTimeSamplingChoices, kCurrentTime),
    End(65),
    Group(63, kLayerText, kCollapsed, 3),
    Layer(58, kSourceLayerText),
    Popup(69, kTimeSamplingText, 2, kTimeSamplingChoices, kCurrentTime),
    End(66),
    Group(78, kLayerText, kCollapsed, 4),
    Layer(76, kSourceLayerText),
    Popup(82, kTimeSamplingText, 2, kTimeSamplingChoices, kCurrentTime),
    End(80),
    Group(79, kLayerText, kCollapsed, 5),
    Layer(77, kSourceLayerText),
    Popup(83, kTimeSamplingText, 2, kTimeSamplingChoices, kCurrentTime),
    End(81),
    Check(92, 211, false),
    Popup(21, 39, 4, 40, 1),
    Float(22, 41, 5, 0, 20, 0, 20, 0),
    End(23),
    Group(50, 106, kCollapsed),
    Popup(59, 170, 2, 171, 1),
    Float(51, 108, 0, 0, 100, 0, 100, 1),
    Float(52, 107, 0, 0, 100, 0, 100, 1),
    Check(53, 109, true),
    Float(95, 56, 0, 0, 10000, 0, 1000, 0),
    End(54),
    Group(26, 65, kCollapsed),
    Group(31, kCustomLayerText, kCollapsed, 1),
    Layer(27, kSourceLayerText),
    Popup(37, kTimeSamplingText, 2, kTimeSamplingChoices, kCurrentTime),
    End(34),
    Group(32, kCustomLayerText, kCollapsed, 2),
    Layer(28, kSourceLayerText),
    Popup(38, kTimeSamplingText, 2, kTimeSamplingChoices, kCurrentTime),
    End(35),
    Group(33, kCustomLayerText, kCollapsed, 3),
    Layer(29, kSourceLayerText),
    Popup(39, kTimeSamplingText, 2, kTimeSamplingChoices, kCurrentTime),
    End(36),
    Group(86, kCustomLayerText, kCollapsed, 4),
    Layer(84, kSourceLayerText),
    Popup(90, kTimeSamplingText, 2, kTimeSamplingChoices, kCurrentTime),
    End(88),
    Group(87, kCustomLayerText, kCollapsed, 5),
    Layer(85, kSourceLayerText),
    Popup(91, kTimeSamplingText, 2, kTimeSamplingChoices, kCurrentTime),
    End(89),
    End(30),
    Layer(56, 137),
    Group(96, 219, kCollapsed),
    Popup(98, 219, 2, 220, 1),
    Float(99, 221, 5, 2, 24, 2, 24, 0),
    End(97),
    Popup(25, 48, 3, 49, 1),
    Options(24, 17),
};
constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);
static_assert(kRowCount + 1 == kEffectParamCount, "the input layer and 101 parameters");

constexpr std::array<int32_t, kParamIdLimit> MakeIndexTable() {
  std::array<int32_t, kParamIdLimit> table{};
  for (int i = 0; i < kRowCount; ++i) table[size_t(kRows[i].id)] = i + 1;
  return table;
}

constexpr PF_Fixed Fixed(float v) { return PF_Fixed(v * kFixedOne); }

void CopyName(char (&name)[PF_MAX_EFFECT_PARAM_NAME_LEN + 1], const char* text) {
  std::strncpy(name, text, PF_MAX_EFFECT_PARAM_NAME_LEN);
  name[PF_MAX_EFFECT_PARAM_NAME_LEN] = '\0';
}

// Everything of the definition except the "Options" default.
void FillDefinition(const Row& row, PF_ParamDef& def) {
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
  CommandMemory memory(in_data);
  void* flare = nullptr;
  if (PF_Err err = CreateDefaultFlare(memory.FlareHost(), &flare)) return err;
  PF_Handle handle = static_cast<PF_Handle>(flare);
  def.u.arb_d.dephault = handle;
  if (PF_Err err = in_data->inter.add_param(in_data->effect_ref, -1, &def)) {
    DisposeFlareHandle(memory, handle);
    return err;
  }
  memory.Keep(handle);
  return PF_Err_NONE;
}

}  // namespace

std::array<int32_t, kParamIdLimit> ParamIndexTable = MakeIndexTable();

int SourceTypeVisibility(int32_t s, ParamVisibility* out, int capacity) {
  const ParamVisibility ranges[] = {
      {ParamIndex(kIdPositionXY), ParamIndex(kIdPositionXY), !(s == kSource2D || s == kSource3D)},
      {ParamIndex(kIdPositionZ), ParamIndex(kIdPositionZ), s != kSource3D},
      {ParamIndex(kId3DGroup), ParamIndex(kId3DGroupEnd), s != kSource3D},
      {ParamIndex(kIdTrackLightsGroup), ParamIndex(kIdTrackLightsGroupEnd), s != kSourceTrackLights},
      {ParamIndex(kIdMaskGroup), ParamIndex(kIdMaskGroupEnd), s != kSourceMask},
      {ParamIndex(kIdLuminanceGroup), ParamIndex(kIdLuminanceGroupEnd), s != kSourceLuminance},
  };
  const int count = int(sizeof ranges / sizeof ranges[0]);
  for (int i = 0; i < count && i < capacity; ++i) out[i] = ranges[i];
  return count;
}

PF_Err ParamsSetup(PF_InData* in_data, PF_OutData* out_data) {
  if (!in_data->inter.add_param) return PF_Err_INVALID_CALLBACK;
  for (int i = 0; i < kRowCount; ++i) {
    const Row& row = kRows[i];
    PF_ParamDef def;
    FillDefinition(row, def);
    ParamIndexTable[size_t(row.id)] = i + 1;
    PF_Err err = row.kind == Kind::kOptions ? AddOptionsParam(in_data, def)
                                            : in_data->inter.add_param(in_data->effect_ref, -1, &def);
    if (err) return err;
    if (row.kind == Kind::kButton && in_data->inter.register_ui) {
      // Events of the effect controls only; the result is not needed.
      PF_CustomUIInfo ui{};
      ui.events = PF_CustomEFlag_EFFECT;
      in_data->inter.register_ui(in_data->effect_ref, &ui);
    }
  }
  out_data->num_params = kEffectParamCount;
  return PF_Err_NONE;
}

PF_Err UpdateParamsUI(PF_InData* in_data, PF_ParamDef* params[]) {
  const int32_t source_index = ParamIndex(kIdSourceType);
  if (!params || !params[source_index]) return PF_Err_BAD_CALLBACK_PARAM;
  const int32_t source = params[source_index]->u.pd.value;

  SuiteHandler suites(in_data->pica_basicP);
  auto* pf_interface = suites.Get<AEGP_PFInterfaceSuite1>(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion);
  auto* streams = suites.Get<AEGP_StreamSuite2>(kAEGPStreamSuite, kAEGPStreamSuiteVersion);
  auto* dynamic = suites.Get<AEGP_DynamicStreamSuite2>(kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion);
  auto* effects = suites.Get<AEGP_EffectSuite2>(kAEGPEffectSuite, kAEGPEffectSuiteVersion);
  if (!pf_interface || !streams || !dynamic || !effects) return PF_Err_INTERNAL_STRUCT_DAMAGED;

  AegpRef<AEGP_EffectRefH> effect(effects->AEGP_DisposeEffect);
  if (A_Err err = pf_interface->AEGP_GetNewEffectForEffect(AegpPluginId, in_data->effect_ref, effect.out()))
    return err;

  ParamVisibility ranges[8];
  const int count = SourceTypeVisibility(source, ranges, 8);
  for (int r = 0; r < count; ++r) {
    for (int32_t index = ranges[r].first_index; index <= ranges[r].last_index; ++index) {
      AegpRef<AEGP_StreamRefH> stream(streams->AEGP_DisposeStream);
      if (A_Err err = streams->AEGP_GetNewEffectStreamByIndex(AegpPluginId, effect.get(), index, stream.out()))
        return err;
      if (A_Err err = dynamic->AEGP_SetDynamicStreamFlag(stream.get(), AEGP_DynStreamFlag_HIDDEN, false,
                                                         ranges[r].hidden))
        return err;
      if (A_Err err = stream.Reset()) return err;
    }
  }
  return effect.Reset();
}
