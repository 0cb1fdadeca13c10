// The standard suites the simulated host offers: registration, the
// render-engine query, the effect and stream references of the
// parameter-interface updates, and the drawing supplier's release.
#pragma once

#include "host/host_api.h"

namespace fxhost {

extern const AEGP_UtilitySuite10 kSimUtilitySuite;
extern const PFAppSuite6 kSimAppSuite;
extern const AEGP_PFInterfaceSuite1 kSimPFInterfaceSuite;
extern const AEGP_StreamSuite7 kSimStreamSuite;
extern const AEGP_DynamicStreamSuite2 kSimDynamicStreamSuite;
extern const AEGP_EffectSuite2 kSimEffectSuite;
extern const DRAWBOT_SupplierSuite1 kSimSupplierSuite;

}  // namespace fxhost
