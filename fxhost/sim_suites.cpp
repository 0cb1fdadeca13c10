/*
 * Builds the constant suite tables that the simulated host hands to the plug-in. Each table starts
 * zero-filled and gets its functions slot by slot, and other files add the drawing, composition
 * and stream-write calls. Every call first finds the current host through SuiteHost, which counts
 * the call. With no host or a null out-pointer it answers PF_Err_INTERNAL_STRUCT_DAMAGED. Effect
 * and stream references are tracked as live until disposed, so disposing one that is not live is
 * reported and refused. A wrong plug-in id or a foreign effect is only reported through Complain,
 * and the call still goes on.
 */
#include "fxhost/sim_suites.h"

#include "fxhost/sim_host.h"
#include "fxhost/sim_ui_services.h"

namespace fxhost {

// Every suite call finds the host running the command on this thread.
SimHost* SuiteHost() {
  SimHost* h = SimHost::Current();
  if (h) h->CountCallback();
  return h;
}

namespace {

constexpr A_Err kNoHost = PF_Err_INTERNAL_STRUCT_DAMAGED;

SimHost* Host() { return SuiteHost(); }

A_Err RegisterWithAEGP(AEGP_GlobalRefcon, const A_char* name, AEGP_PluginID* id) {
  SimHost* h = Host();
  if (!h || !id) return kNoHost;
  auto& s = h->suite_state();
  ++s.registrations;
  s.registered_name = name ? name : "";
  // A scripted register_result still counts the registration and records the name, but no id is
  // written back.
  if (s.register_result) return s.register_result;
  *id = s.plugin_id;
  return 0;
}

PF_Err IsRenderEngine(PF_Boolean* engine) {
  SimHost* h = Host();
  if (!h || !engine) return kNoHost;
  *engine = h->suite_state().render_engine;
  return 0;
}

PF_Err ColorPickerDialog(const A_char* title, const PF_PixelFloat* start, PF_Boolean, PF_PixelFloat* result) {
  SimHost* h = Host();
  if (!h || !start || !result) return kNoHost;
  auto& picker = h->suite_state().color_picker;
  ++picker.calls;
  picker.title = title ? title : "";
  picker.start = *start;
  // The title and start colour are recorded in every case, but the picked colour is written only
  // when the scripted answer is success. Otherwise the plug-in's pixel keeps whatever it held, and
  // the scripted error is returned.
  if (picker.result == PF_Err_NONE) *result = picker.picked;
  return picker.result;
}

A_Err GetNewEffectForEffect(AEGP_PluginID id, PF_ProgPtr effect_ref, AEGP_EffectRefH* effect) {
  SimHost* h = Host();
  if (!h || !effect) return kNoHost;
  auto& s = h->suite_state();
  if (id != s.plugin_id) h->Complain("effect reference asked for with a wrong plug-in id");
  if (effect_ref != h->in_data().effect_ref) h->Complain("effect reference asked for another effect");
  // Effect and stream references come from the same next_ref counter, so each reference handed out
  // is a number not used before.
  const uintptr_t ref = s.next_ref++;
  h->holdings().Hand("effect reference", ref);
  *effect = reinterpret_cast<AEGP_EffectRefH>(ref);
  return 0;
}

A_Err DisposeEffect(AEGP_EffectRefH effect) {
  SimHost* h = Host();
  if (!h) return kNoHost;
  if (!h->holdings().Take("effect reference", reinterpret_cast<uintptr_t>(effect))) {
    h->Complain("dispose of an effect reference that is not live (disposed twice, or never handed out)");
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  return 0;
}

A_Err GetNewEffectStreamByIndex(AEGP_PluginID id, AEGP_EffectRefH effect, PF_ParamIndex index,
                                AEGP_StreamRefH* stream) {
  SimHost* h = Host();
  if (!h || !stream) return kNoHost;
  auto& s = h->suite_state();
  if (id != s.plugin_id) h->Complain("stream asked for with a wrong plug-in id");
  if (!h->holdings().Holds("effect reference", reinterpret_cast<uintptr_t>(effect)))
    h->Complain("stream asked for without a live effect reference");
  // A missing effect reference only draws a complaint, but an index outside the parameter list is
  // refused and no stream is made.
  if (index < 0 || index >= int(h->params().size())) return PF_Err_INVALID_INDEX;
  uintptr_t ref = s.next_ref++;
  // live_streams maps each stream reference to its parameter index. DisposeStream,
  // SetDynamicStreamFlag and SetStreamValue all look it up here.
  s.live_streams[ref] = index;
  *stream = reinterpret_cast<AEGP_StreamRefH>(ref);
  return 0;
}

A_Err DisposeStream(AEGP_StreamRefH stream) {
  SimHost* h = Host();
  if (!h) return kNoHost;
  if (h->suite_state().live_streams.erase(reinterpret_cast<uintptr_t>(stream)) == 0) {
    h->Complain("dispose of a stream that is not live");
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  return 0;
}

A_Err SetDynamicStreamFlag(AEGP_StreamRefH stream, AEGP_DynStreamFlags flag, A_Boolean undoable, A_Boolean set) {
  SimHost* h = Host();
  if (!h) return kNoHost;
  h->MaybeFault(FaultPoint::kSetStreamFlag);
  auto& s = h->suite_state();
  auto it = s.live_streams.find(reinterpret_cast<uintptr_t>(stream));
  if (it == s.live_streams.end()) {
    h->Complain("flag set on a stream that is not live");
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  // Only the hidden flag is accepted. Visibility is stored by parameter index, so two streams on
  // one parameter share one hidden state.
  if (flag != AEGP_DynStreamFlag_HIDDEN) return PF_Err_BAD_CALLBACK_PARAM;
  if (undoable) h->Complain("visibility changed as an undoable step");
  s.hidden[it->second] = set != 0;
  ++s.hidden_calls;
  return 0;
}

AEGP_UtilitySuite4 MakeUtility() {
  AEGP_UtilitySuite4 s{};
  s.AEGP_RegisterWithAEGP = &RegisterWithAEGP;
  return s;
}
PFAppSuite4 MakeApp() {
  PFAppSuite4 s{};
  s.PF_IsRenderEngine = &IsRenderEngine;
  s.PF_AppColorPickerDialog = &ColorPickerDialog;
  AddDrawingCalls(&s);
  return s;
}
AEGP_PFInterfaceSuite1 MakePFInterface() {
  AEGP_PFInterfaceSuite1 s{};
  s.AEGP_GetNewEffectForEffect = &GetNewEffectForEffect;
  AddCompositionCalls(&s);
  return s;
}
AEGP_StreamSuite2 MakeStream() {
  AEGP_StreamSuite2 s{};
  s.AEGP_GetNewEffectStreamByIndex = &GetNewEffectStreamByIndex;
  s.AEGP_DisposeStream = &DisposeStream;
  AddCompositionCalls(&s);
  AddStreamWrites(&s);
  return s;
}
AEGP_DynamicStreamSuite2 MakeDynamicStream() {
  AEGP_DynamicStreamSuite2 s{};
  s.AEGP_SetDynamicStreamFlag = &SetDynamicStreamFlag;
  return s;
}
AEGP_EffectSuite2 MakeEffect() {
  AEGP_EffectSuite2 s{};
  s.AEGP_DisposeEffect = &DisposeEffect;
  return s;
}
}  // namespace

// Each table is built once, during static initialisation, from its Make function.
const AEGP_UtilitySuite4 kSimUtilitySuite = MakeUtility();
const PFAppSuite4 kSimAppSuite = MakeApp();
const AEGP_PFInterfaceSuite1 kSimPFInterfaceSuite = MakePFInterface();
const AEGP_StreamSuite2 kSimStreamSuite = MakeStream();
const AEGP_DynamicStreamSuite2 kSimDynamicStreamSuite = MakeDynamicStream();
const AEGP_EffectSuite2 kSimEffectSuite = MakeEffect();

}  // namespace fxhost
