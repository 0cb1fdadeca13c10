// The suites the simulated host offers: registration, the render-engine
// query and the colour picker (with the answer the host's suite state
// scripts), the effect and stream references of the parameter-interface
// updates, and what a render asks of the
// composition (layers, composition, items, camera, lights, mask paths,
// point values, samplers). Each suite is filled member by member, so every
// function sits in the slot the real host gives it (sdk/abi_check.h).
#pragma once

#include "sdk/host_api.h"

namespace fxhost {

class SimHost;

// The host running the command on this thread, with the call counted; null
// outside a command.
SimHost* SuiteHost();

extern const AEGP_UtilitySuite4 kSimUtilitySuite;
extern const PFAppSuite4 kSimAppSuite;
extern const AEGP_PFInterfaceSuite1 kSimPFInterfaceSuite;
extern const AEGP_StreamSuite2 kSimStreamSuite;
extern const AEGP_DynamicStreamSuite2 kSimDynamicStreamSuite;
extern const AEGP_EffectSuite2 kSimEffectSuite;
extern const AEGP_LayerSuite5 kSimLayerSuite;
extern const AEGP_CompSuite5 kSimCompSuite;
extern const AEGP_ItemSuite6 kSimItemSuite;
extern const AEGP_CameraSuite2 kSimCameraSuite;
extern const AEGP_LightSuite2 kSimLightSuite;
extern const PF_PathQuerySuite1 kSimPathQuerySuite;
extern const PF_PathDataSuite1 kSimPathDataSuite;
extern const PF_PointParamSuite1 kSimPointParamSuite;
extern const PF_Sampling8Suite1 kSimSampling8Suite;
extern const PF_Sampling16Suite1 kSimSampling16Suite;
extern const PF_SamplingFloatSuite1 kSimSamplingFloatSuite;

// The parts of the PF interface and stream suites that answer from the
// composition (sim_comp_suites.cpp).
void AddCompositionCalls(AEGP_PFInterfaceSuite1* suite);
void AddCompositionCalls(AEGP_StreamSuite2* suite);

}  // namespace fxhost
