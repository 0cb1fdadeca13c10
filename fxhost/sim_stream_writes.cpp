// Arbitrary-data stream values and writing a stream's value back. The host
// hands out a copy of the parameter's data with a stream value (made by the
// plug-in's copy callback, as the real host does) and disposes that copy
// with the value; writing a value stores a copy of it in the parameter and
// keeps the value it replaces as one undo step.
#include "fxhost/sim_handles.h"
#include "fxhost/sim_host.h"
#include "fxhost/sim_suites.h"
#include "fxhost/sim_ui_services.h"

namespace fxhost {

A_Err ReadArbitraryStreamValue(SimHost& host, PF_ParamIndex index, AEGP_StreamValue* value) {
  PF_Handle copy = nullptr;
  if (PF_Err err = host.ArbCopy(host.params()[size_t(index)]->def.u.arb_d.value, &copy)) {
    if (copy) host.ArbDispose(copy);
    return err;
  }
  value->val.arbH = copy;
  SimUiServices& services = host.ui_services();
  services.arb_values[reinterpret_cast<uintptr_t>(value)] = copy;
  if (services.fail_next_arb_value_lock) {
    services.fail_next_arb_value_lock = false;
    HandleTable::Instance().FailLock(1);
  }
  return 0;
}

void ReleaseArbitraryStreamValue(SimHost& host, AEGP_StreamValue* value) {
  auto& values = host.ui_services().arb_values;
  auto it = values.find(reinterpret_cast<uintptr_t>(value));
  if (it == values.end()) return;
  PF_Handle copy = it->second;
  values.erase(it);
  if (value->val.arbH != copy) host.Complain("an arbitrary-data stream value disposed with another handle in it");
  host.ArbDispose(copy);
}

void ForgetUndo(SimHost& host) {
  for (UndoStep& step : host.ui_services().undo)
    if (step.previous) host.ArbDispose(step.previous);
  host.ui_services().undo.clear();
}

namespace {

constexpr A_Err kNoHost = PF_Err_INTERNAL_STRUCT_DAMAGED;
constexpr A_Err kBad = PF_Err_BAD_CALLBACK_PARAM;

A_Err SetStreamValue(AEGP_PluginID id, AEGP_StreamRefH stream, AEGP_StreamValue* value) {
  SimHost* h = SuiteHost();
  if (!h || !value) return kNoHost;
  if (id != h->suite_state().plugin_id) h->Complain("stream value written with a wrong plug-in id");
  auto& live = h->suite_state().live_streams;
  auto it = live.find(reinterpret_cast<uintptr_t>(stream));
  if (it == live.end()) {
    h->Complain("value written to a stream that is not live");
    return kBad;
  }
  SimParam& param = *h->params()[size_t(it->second)];
  // Only the arbitrary-data streams are written by this plug-in.
  if (param.def.param_type != PF_Param_ARBITRARY_DATA || !value->val.arbH) return kBad;
  if (A_Err err = h->ui_services().set_stream_value_result) return err;
  PF_Handle copy = nullptr;
  if (PF_Err err = h->ArbCopy(value->val.arbH, &copy)) {
    if (copy) h->ArbDispose(copy);
    return err;
  }
  h->ui_services().undo.push_back(UndoStep{it->second, param.def.u.arb_d.value});
  param.def.u.arb_d.value = copy;
  return 0;
}

}  // namespace

void AddStreamWrites(AEGP_StreamSuite2* suite) {
  suite->AEGP_SetStreamValue = &SetStreamValue;
}

}  // namespace fxhost
