// Runs a command body under the plug-in's crash guard. A fault inside the
// body is turned into PF_Err_INTERNAL_STRUCT_DAMAGED instead of taking the
// host process down.
#pragma once

#include "host/host_api.h"

typedef PF_Err (*GuardedBody)(void* context);

// Returns the body's result, or 512 when the body faulted; *faulted tells
// which (may be null).
PF_Err RunGuarded(GuardedBody body, void* context, bool* faulted);
