// The simulated host's side of rendering: the input record's progress,
// world-copy and 8-bit sampling callbacks, and the pre-render and render
// callbacks of one render request (SimHost::Render).
#pragma once

#include "sdk/host_api.h"

namespace fxhost {

// Puts the render callbacks into the host's input record.
void InstallRenderCallbacks(PF_InteractCallbacks* inter, PF_UtilCallbacks* utils);

}  // namespace fxhost
