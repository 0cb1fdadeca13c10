// Declarations of the effect host's plug-in interface, as this plug-in and
// the simulated host (fxhost) use it. Written here from the facts of the
// host's 64-bit binary interface; the real host reads these bytes, and
// sdk/abi_check.h fails the build when a layout, slot or value drifts.
//
// One header per family:
//   host_types.h     scalars, handles, small value records
//   host_core.h      commands, errors, flag words, image buffers, the input
//                    and output records, the basic suite, smart render
//   host_params.h    parameter definitions and arbitrary-data requests
//   host_events.h    user-interface events and their context
//   aegp_suites.h    registration, streams, composition, paths, sampling,
//                    rendering other items
//   drawing_suites.h drawing into a custom user interface
#pragma once

#include "sdk/host_types.h"
#include "sdk/host_core.h"
#include "sdk/host_params.h"
#include "sdk/host_events.h"
#include "sdk/aegp_suites.h"
#include "sdk/drawing_suites.h"
