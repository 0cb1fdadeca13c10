// The command handlers that EntryPointFunc dispatches to. Each returns the
// host error code it reports for its command.
#pragma once

#include "sdk/host_api.h"

typedef struct HGLRC__* HGLRC;
typedef struct HDC__* HDC;

PF_Err ShowAbout(PF_InData* in_data);
PF_Err GlobalSetup(PF_InData* in_data, PF_OutData* out_data);
PF_Err GlobalSetdown(PF_InData* in_data);
PF_Err ParamsSetup(PF_InData* in_data, PF_OutData* out_data);
PF_Err SequenceSetup(PF_InData* in_data, PF_OutData* out_data);
PF_Err DoDialog(PF_InData* in_data);
PF_Err UpdateParamsUI(PF_InData* in_data, PF_ParamDef* params[]);
PF_Err HandleUIEvent(PF_InData* in_data, void* event_extra);
PF_Err QueryDynamicFlags(PF_InData* in_data, PF_OutData* out_data);
PF_Err ArbitraryCallback(PF_InData* in_data, PF_ArbParamsExtra* request);
PF_Err SmartPreRender(PF_InData* in_data, void* pre_render_extra);
// The saved OpenGL context and device context of the host are made current
// again after every motion-blur sub-frame.
PF_Err SmartRender(PF_InData* in_data, PF_OutData* out_data, void* smart_render_extra,
                   HGLRC host_context, HDC host_dc);
