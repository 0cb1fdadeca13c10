// The plug-in's only export. Every host request arrives here; the call saves
// the thread's current OpenGL context, dispatches the command, and makes the
// saved context current again, because the renderer and the editor switch
// contexts on the host's thread.
#include <windows.h>

#include "host/crash_guard.h"
#include "host/handlers.h"
#include "sdk/abi_check.h"  // the plug-in is built only if its records match the host's

namespace {

struct CommandCall {
  PF_Cmd cmd;
  PF_InData* in_data;
  PF_OutData* out_data;
  PF_ParamDef** params;
  void* extra;
  HGLRC saved_context;
  HDC saved_dc;
};

void DisposeSequenceData(PF_InData* in_data) {
  if (in_data->sequence_data && in_data->utils && in_data->utils->host_dispose_handle)
    in_data->utils->host_dispose_handle(in_data->sequence_data);
  in_data->sequence_data = nullptr;
}

PF_Err Dispatch(CommandCall& c) {
  switch (c.cmd) {
    case PF_Cmd_ABOUT: return ShowAbout(c.in_data);
    case PF_Cmd_GLOBAL_SETUP: return GlobalSetup(c.in_data, c.out_data);
    case PF_Cmd_GLOBAL_SETDOWN: return GlobalSetdown(c.in_data);
    case PF_Cmd_PARAMS_SETUP: return ParamsSetup(c.in_data, c.out_data);
    case PF_Cmd_SEQUENCE_SETUP: return SequenceSetup(c.in_data, c.out_data);
    case PF_Cmd_SEQUENCE_RESETUP:
      DisposeSequenceData(c.in_data);
      return SequenceSetup(c.in_data, c.out_data);
    case PF_Cmd_SEQUENCE_SETDOWN:
      if (c.in_data->sequence_data) DisposeSequenceData(c.in_data);
      return PF_Err_NONE;
    case PF_Cmd_DO_DIALOG: return DoDialog(c.in_data);
    case PF_Cmd_UPDATE_PARAMS_UI: return UpdateParamsUI(c.in_data, c.params);
    case PF_Cmd_EVENT: return HandleUIEvent(c.in_data, c.extra);
    case PF_Cmd_QUERY_DYNAMIC_FLAGS: return QueryDynamicFlags(c.in_data, c.out_data);
    case PF_Cmd_ARBITRARY_CALLBACK:
      return ArbitraryCallback(c.in_data, static_cast<PF_ArbParamsExtra*>(c.extra));
    case PF_Cmd_SMART_PRE_RENDER: return SmartPreRender(c.in_data, c.extra);
    case PF_Cmd_SMART_RENDER:
      return SmartRender(c.in_data, c.out_data, c.extra, c.saved_context, c.saved_dc);
    default:
      // Sequence flatten (the record is flat already), the old render
      // commands, audio and anything newer: accepted and ignored.
      return PF_Err_NONE;
  }
}

PF_Err GuardedDispatch(void* context) {
  CommandCall& c = *static_cast<CommandCall*>(context);
  c.saved_context = wglGetCurrentContext();
  c.saved_dc = wglGetCurrentDC();
  PF_Err err = Dispatch(c);
  // Also when both are null: that releases whatever a handler left current.
  wglMakeCurrent(c.saved_dc, c.saved_context);
  return err;
}

}  // namespace

extern "C" __declspec(dllexport) PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in_data,
                                                        PF_OutData* out_data, PF_ParamDef* params[],
                                                        PF_LayerDef* output, void* extra) {
  (void)output;  // rendering goes through the smart-render callbacks
  if (cmd < PF_Cmd_ABOUT || cmd > PF_Cmd_SMART_RENDER || !in_data) return PF_Err_NONE;
  CommandCall call{cmd, in_data, out_data, params, extra, nullptr, nullptr};
  // On a fault the guard gives back what the command held and returns 512
  // at once; the context the failed handler left current stays current.
  return RunGuarded(&GuardedDispatch, &call, nullptr);
}
