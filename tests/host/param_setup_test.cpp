// The effect's parameter list as the host records it, and which controls
// each source type shows.
#include <cstdio>
#include <string>
#include <vector>

#include "common/fixed_point.h"
#include "effect_fixture.h"

namespace {

// Turns the three flag bits it knows into words, then shows any other flag bits in hex, then
// ui_flags in hex. For example, SUPERVISE with no other bits gives " supervised". Button and
// arbitrary-data lines skip ui_flags here because Describe already prints it for those two kinds.
std::string Flags(const PF_ParamDef& d) {
  std::string out;
  A_long flags = d.flags;
  if (flags & PF_ParamFlag_START_COLLAPSED) out += " collapsed";
  if (flags & PF_ParamFlag_SUPERVISE) out += " supervised";
  if (flags & PF_ParamFlag_CANNOT_TIME_VARY) out += " fixed-in-time";
  // The named bits are cleared so that only unnamed ones reach the "flags=" text. Without this,
  // every supervised or collapsed definition would also print a hex value and fail against the
  // list.
  flags &= ~(PF_ParamFlag_START_COLLAPSED | PF_ParamFlag_SUPERVISE | PF_ParamFlag_CANNOT_TIME_VARY);
  // Starts empty, so nothing is added to the line when there are no unnamed flag bits and no ui
  // flags to show.
  char extra[64] = "";
  if (flags) std::snprintf(extra, sizeof extra, " flags=0x%X", unsigned(flags));
  // The ui text is written after any "flags=" text already in `extra`. The space left shrinks by
  // the same length, so the 64-byte buffer is never overrun; snprintf cuts off anything longer.
  if (d.ui_flags && d.param_type != PF_Param_NO_DATA && d.param_type != PF_Param_ARBITRARY_DATA)
    std::snprintf(extra + std::char_traits<char>::length(extra), sizeof extra - std::char_traits<char>::length(extra),
                  " ui=0x%X", unsigned(d.ui_flags));
  return out + extra;
}

// One line per definition: id, kind, name, then what the kind carries.
std::string Describe(const PF_ParamDef& d) {
  // Every call of `f` shares this buffer. `f` copies the result into a std::string before it
  // returns, so each formatted piece survives the next call.
  char buf[256];
  std::string head = std::to_string(d.uu.id) + " ";
  std::string name = std::string(" '") + d.name + "'";
  // Formats with snprintf into `buf`, so one piece holds at most 255 characters and any more is
  // cut off.
  const auto f = [&](const char* format, auto... args) {
    std::snprintf(buf, sizeof buf, format, args...);
    return std::string(buf);
  };
  // Each case prints the fields its kind carries, in the fixed order the golden strings expect.
  // Every case except the default then ends with the Flags(d) text.
  switch (d.param_type) {
    case PF_Param_NO_DATA:
      return head + "BUTTON" + name + f(" ui=0x%X %dx%d", unsigned(d.ui_flags), d.ui_width, d.ui_height) + Flags(d);
    case PF_Param_POINT:
      // Point defaults are fixed-point values. FixedToDouble turns them into plain numbers so that
      // %g prints "30,30" rather than the raw integers.
      return head + "POINT" + name + f(" %g,%g", FixedToDouble(d.u.td.x_dephault), FixedToDouble(d.u.td.y_dephault)) +
             (d.u.td.restrict_bounds ? " restricted" : "") + Flags(d);
    case PF_Param_FLOAT_SLIDER: {
      const PF_FloatSliderDef& s = d.u.fs_d;
      // %g drops trailing zeros and uses exponents for large numbers, so a default of 100 prints
      // "100" and a limit of 1000000 prints "1e+06", as the list spells them.
      return head + "FLOAT" + name +
             f(" %g valid=%g..%g slider=%g..%g prec=%d tol=%g", double(s.dephault), double(s.valid_min),
               double(s.valid_max), double(s.slider_min), double(s.slider_max), s.precision,
               double(s.curve_tolerance)) +
             (s.display_flags & PF_ValueDisplayFlag_PERCENT ? " percent" : "") + Flags(d);
    }
    case PF_Param_CHECKBOX:
      // A null label pointer prints as empty quotes rather than being passed to string
      // concatenation.
      return head + "CHECK" + name + (d.u.bd.dephault ? " on" : " off") + " label='" +
             (d.u.bd.u.nameptr ? d.u.bd.u.nameptr : "") + "'" + Flags(d);
    case PF_Param_ANGLE:
      return head + "ANGLE" + name + f(" %g", FixedToDouble(d.u.ad.dephault)) + Flags(d);
    case PF_Param_COLOR: {
      const PF_Pixel& c = d.u.cd.dephault;
      return head + "COLOR" + name + f(" %d,%d,%d,%d", c.red, c.green, c.blue, c.alpha) + Flags(d);
    }
    case PF_Param_POPUP:
      // Prints the default choice over the number of choices, then the names as one string, e.g.
      // "1/2 'Tint|Multiply'".
      return head + "POPUP" + name + f(" %d/%d '", d.u.pd.dephault, d.u.pd.num_choices) +
             (d.u.pd.u.namesptr ? d.u.pd.u.namesptr : "") + "'" + Flags(d);
    case PF_Param_GROUP_START: return head + "GROUP" + name + Flags(d);
    case PF_Param_GROUP_END: return head + "END" + name + Flags(d);
    case PF_Param_PATH: return head + "MASK" + name + f(" default=%d", d.u.path_d.dephault) + Flags(d);
    case PF_Param_LAYER: return head + "LAYER" + name + f(" default=%d", d.u.ld.dephault) + Flags(d);
    case PF_Param_ARBITRARY_DATA:
      return head + "ARBITRARY" + name +
             f(" arb=%d refcon=%p ui=0x%X", d.u.arb_d.id, d.u.arb_d.refconPV, unsigned(d.ui_flags)) + Flags(d);
    default:
      // An unknown kind prints its type number and name, with no flags, so a new kind appears in
      // the failure message by its number.
      return head + "type " + std::to_string(d.param_type) + name;
  }
}

// The list as the effect-controls panel and saved projects know it.
const char* const kGolden[] = {
    "107 BUTTON 'Flare Setup' ui=0x2 102x20 supervised",
    "1 POINT 'Position XY' 30,30",
    "60 FLOAT 'Position Z' 0 valid=-1e+06..1e+06 slider=-1000..1000 prec=1 tol=0.1",
    "2 POINT 'Center Position' 50,50",
    "3 FLOAT 'Brightness' 100 valid=0..1500 slider=0..1500 prec=1 tol=0.1",
    "4 FLOAT 'Scale' 100 valid=0..2000 slider=0..2000 prec=1 tol=0.1",
    "105 CHECK 'Scale Offset' off label='Scale Offset'",
    "5 ANGLE 'Rotation Offset' 0 collapsed",
    "6 COLOR 'Color' 255,255,255,255",
    "94 POPUP 'Color Mode' 1/2 'Tint|Multiply'",
    "73 ANGLE 'Animation Evolution' 0 collapsed",
    "7 CHECK 'GPU' on label='Use GPU'",
    "8 GROUP 'Positioning Mode'",
    "9 POPUP 'Source Type' 1/5 '2D|3D|Track Lights|Mask|Luminance'",
    "70 GROUP '3D Options'",
    "71 CHECK 'Disable 3D Perspective' off label='Disable 3D Perspective'",
    "72 END ''",
    "10 GROUP 'Track Light Options'",
    "11 POPUP 'Select Lights' 1/3 'On|Off|All'",
    "12 POPUP 'Name Starts With' 1/11 'Anything|A|B|C|D|E|F|G|H|I|Light'",
    "40 CHECK 'Disable 3D Perspective' off label='Disable 3D Perspective'",
    "13 CHECK 'Use Light Intensity' on label='Use Light Intensity'",
    "15 CHECK 'Use Scale From Intensity' on label='Use Scale From Intensity'",
    "14 CHECK 'Use Light Color' on label='Use Light Color'",
    "16 FLOAT 'Light Color Mix' 100 valid=0..100 slider=0..100 prec=1 tol=0 percent",
    "55 CHECK 'Randomize Lights' off label='Randomize Lights'",
    "17 END ''",
    "41 GROUP 'Mask Options'",
    "42 MASK 'Mask' default=0",
    "43 ANGLE 'Mask Position' 0 collapsed",
    "44 END ''",
    "45 GROUP 'Luminance Options'",
    "49 LAYER 'Source Layer' default=0",
    "74 POPUP 'Sampling' 1/3 'Full|Half|Quarter'",
    "75 FLOAT 'Threshold' 0 valid=0..100 slider=0..100 prec=1 tol=0 percent",
    "47 CHECK 'Track Brightness' on label='Track Brightness'",
    "46 CHECK 'Track Scale' on label='Track Scale'",
    "93 CHECK 'Track Color' on label='Track Color'",
    "48 END ''",
    "18 END ''",
    "19 GROUP 'Foreground Layers' collapsed",
    "61 GROUP 'Layer 1' collapsed",
    "20 LAYER 'Source Layer' default=0",
    "67 POPUP 'Time Sampling' 2/2 'Still Frame|Current Time'",
    "64 END ''",
    "62 GROUP 'Layer 2' collapsed",
    "57 LAYER 'Source Layer' default=0",
    "68 POPUP 'Time Sampling' 2/2 'Still Frame|Current Time'",
    "65 END ''",
    "63 GROUP 'Layer 3' collapsed",
    "58 LAYER 'Source Layer' default=0",
    "69 POPUP 'Time Sampling' 2/2 'Still Frame|Current Time'",
    "66 END ''",
    "78 GROUP 'Layer 4' collapsed",
    "76 LAYER 'Source Layer' default=0",
    "82 POPUP 'Time Sampling' 2/2 'Still Frame|Current Time'",
    "80 END ''",
    "79 GROUP 'Layer 5' collapsed",
    "77 LAYER 'Source Layer' default=0",
    "83 POPUP 'Time Sampling' 2/2 'Still Frame|Current Time'",
    "81 END ''",
    "92 CHECK 'Sample Color' off label='Sample Color'",
    "21 POPUP 'Sample Method' 1/4 'Alpha|Alpha Invert|Luma|Luma Invert'",
    "22 FLOAT 'Light Radius' 5 valid=0..20 slider=0..20 prec=0 tol=0",
    "23 END ''",
    "50 GROUP 'Flicker' collapsed",
    "59 POPUP 'Type' 1/2 'Smooth|Sharp'",
    "51 FLOAT 'Speed' 0 valid=0..100 slider=0..100 prec=1 tol=0",
    "52 FLOAT 'Amount' 0 valid=0..100 slider=0..100 prec=1 tol=0",
    "53 CHECK 'Randomize Multiple Dadova' on label='Randomize Multiple Dadova'",
    "95 FLOAT 'Random Seed' 0 valid=0..10000 slider=0..1000 prec=0 tol=0",
    "54 END ''",
    "26 GROUP 'Custom Layers' collapsed",
    "31 GROUP 'Custom Layer 1' collapsed",
    "27 LAYER 'Source Layer' default=0",
    "37 POPUP 'Time Sampling' 2/2 'Still Frame|Current Time'",
    "34 END ''",
    "32 GROUP 'Custom Layer 2' collapsed",
    "28 LAYER 'Source Layer' default=0",
    "38 POPUP 'Time Sampling' 2/2 'Still Frame|Current Time'",
    "35 END ''",
    "33 GROUP 'Custom Layer 3' collapsed",
    "29 LAYER 'Source Layer' default=0",
    "39 POPUP 'Time Sampling' 2/2 'Still Frame|Current Time'",
    "36 END ''",
    "86 GROUP 'Custom Layer 4' collapsed",
    "84 LAYER 'Source Layer' default=0",
    "90 POPUP 'Time Sampling' 2/2 'Still Frame|Current Time'",
    "88 END ''",
    "87 GROUP 'Custom Layer 5' collapsed",
    "85 LAYER 'Source Layer' default=0",
    "91 POPUP 'Time Sampling' 2/2 'Still Frame|Current Time'",
    "89 END ''",
    "30 END ''",
    "56 LAYER 'Preview BG Layer' default=0",
    "96 GROUP 'Motion Blur' collapsed",
    "98 POPUP 'Motion Blur' 1/2 'Comp Settings|Off'",
    "99 FLOAT 'Samples' 5 valid=2..24 slider=2..24 prec=0 tol=0",
    "97 END ''",
    "25 POPUP 'Render Mode' 1/3 'On Black|On Transparent|Over Original'",
    "24 ARBITRARY 'Options' arb=24 refcon=0000000000000001 ui=0x8 fixed-in-time",
};

}  // namespace

TEST_F(EffectTest, EveryDefinitionMatchesTheList) {
  // Both the in_data and out_data counts must agree with the number of definitions recorded.
  EXPECT_EQ(host.out_data().num_params, 102);
  EXPECT_EQ(host.in_data().num_params, 102);
  const auto& params = host.params();
  // Host index 0 is not a listed definition, so the golden list is one shorter than params and
  // list entry i is compared with host index i + 1.
  ASSERT_EQ(params.size(), 1 + std::size(kGolden));
  for (size_t i = 0; i < std::size(kGolden); ++i) {
    const PF_ParamDef& d = params[i + 1]->def;
    // The message names the host index, so a moved or inserted definition shows where the list
    // first diverges.
    EXPECT_EQ(Describe(d), kGolden[i]) << "host index " << i + 1;
    // Every value starts at its default, as the host shows a new instance.
    switch (d.param_type) {
      // Only kinds that hold a current value next to their default are checked; other kinds fall
      // through to the default case.
      case PF_Param_POINT: EXPECT_EQ(d.u.td.x_value, d.u.td.x_dephault); EXPECT_EQ(d.u.td.y_value, d.u.td.y_dephault); break;
      // The slider's default is converted to double so it can be compared with the double current
      // value.
      case PF_Param_FLOAT_SLIDER: EXPECT_EQ(d.u.fs_d.value, double(d.u.fs_d.dephault)); break;
      case PF_Param_CHECKBOX: EXPECT_EQ(d.u.bd.value, d.u.bd.dephault); break;
      case PF_Param_POPUP: EXPECT_EQ(d.u.pd.value, d.u.pd.dephault); break;
      default: break;
    }
  }
}

// Index 24 is the "Options" arbitrary-data definition, the last entry of the list. Its default
// must be a live handle in the handle table while its current value is null. The default's
// flattened bytes must equal those of a new value from ArbNew, and being longer than 1000 bytes
// shows it holds a full flare.
TEST_F(EffectTest, OptionsDefaultIsTheBuiltInFlareOwnedByTheHost) {
  const PF_ParamDef& options = Param(24);
  ASSERT_NE(options.u.arb_d.dephault, nullptr);
  EXPECT_EQ(options.u.arb_d.value, nullptr);
  EXPECT_TRUE(fxhost::HandleTable::Instance().IsLive(options.u.arb_d.dephault));
  // The same document a new value gets.
  PF_Handle fresh = nullptr;
  ASSERT_EQ(host.ArbNew(&fresh), PF_Err_NONE);
  A_u_long default_size = 0, fresh_size = 0;
  EXPECT_EQ(host.ArbFlatSize(options.u.arb_d.dephault, &default_size), PF_Err_NONE);
  EXPECT_EQ(host.ArbFlatSize(fresh, &fresh_size), PF_Err_NONE);
  std::vector<char> a(default_size), b(fresh_size);
  EXPECT_EQ(host.ArbFlatten(options.u.arb_d.dephault, a.data(), default_size), PF_Err_NONE);
  EXPECT_EQ(host.ArbFlatten(fresh, b.data(), fresh_size), PF_Err_NONE);
  EXPECT_EQ(a, b);
  EXPECT_GT(a.size(), 1000u);
  // `fresh` was made by this test and nothing else holds it, so the test disposes of it here.
  host.ArbDispose(fresh);
}

// The custom UI is registered exactly once, for effect-control events only. Its composition and
// layer UI widths are zero.
TEST_F(EffectTest, TheButtonRegistersEffectControlEventsOnly) {
  ASSERT_NE(host.registered_ui(), nullptr);
  EXPECT_EQ(host.register_ui_calls(), 1);
  EXPECT_EQ(host.registered_ui()->events, PF_CustomEFlag_EFFECT);
  EXPECT_EQ(host.registered_ui()->comp_ui_width, 0);
  EXPECT_EQ(host.registered_ui()->layer_ui_width, 0);
}

// Clearing the list and running PARAMS_SETUP again must produce the same definitions in the same
// order, compared line by line through Describe. Index 0 is skipped on both passes.
TEST_F(EffectTest, ARepeatedSetUpRegistersTheSameList) {
  std::vector<std::string> first;
  for (size_t i = 1; i < host.params().size(); ++i) first.push_back(Describe(host.params()[i]->def));
  host.ClearParams();
  ASSERT_EQ(host.Call(PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
  ASSERT_EQ(host.params().size(), first.size() + 1);
  for (size_t i = 1; i < host.params().size(); ++i) EXPECT_EQ(Describe(host.params()[i]->def), first[i - 1]);
}

// Which host indices each source type hides: everything else stays shown.
TEST_F(EffectTest, SourceTypeHidesTheOptionsOfTheOtherTypes) {
  // Ranges hold first and last ids, both included. They are turned into host indices through
  // IndexOf because ids do not follow host order; for example, id 60 (Position Z) sits right after
  // id 1.
  struct Range {
    A_long first, last;
  };
  // Each range covers the controls that only one source type uses, group start and end included,
  // e.g. ids 10 to 17 for "Track Light Options".
  const Range position_xy{1, 1}, position_z{60, 60}, options_3d{70, 72}, lights{10, 17}, mask{41, 44},
      luminance{45, 48};
  struct Case {
    int source;
    std::vector<Range> shown;
  } cases[] = {
      {1, {position_xy}},
      {2, {position_xy, position_z, options_3d}},
      {3, {lights}},
      {4, {mask}},
      {5, {luminance}},
  };
  // For each case the expected map starts with every index of every range marked hidden, then
  // marks the case's own ranges as shown. For source 2 (3D), Position XY, Position Z and the 3D
  // group end up false, while lights, mask and luminance stay true.
  const Range all[] = {position_xy, position_z, options_3d, lights, mask, luminance};
  for (const Case& c : cases) {
    SCOPED_TRACE("source type " + std::to_string(c.source));
    // Popup values start at 1; by the list's names, 1 is 2D and 5 is Luminance.
    Param(9).u.pd.value = c.source;
    // The record is cleared before each update so that entries from the previous case cannot carry
    // over into this comparison.
    host.suite_state().hidden.clear();
    ASSERT_EQ(host.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
    std::map<int, bool> expected;
    for (const Range& r : all)
      for (int i = IndexOf(r.first); i <= IndexOf(r.last); ++i) expected[i] = true;
    for (const Range& r : c.shown)
      for (int i = IndexOf(r.first); i <= IndexOf(r.last); ++i) expected[i] = false;
    // The whole map is compared, so the update must report exactly these indices, no more and no
    // fewer, each with the hidden or shown state expected.
    EXPECT_EQ(host.suite_state().hidden, expected);
  }
}
