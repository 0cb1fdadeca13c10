// Runs work under the plug-in's crash guard: a processor fault (access
// violation, division by zero, stack overflow, ...) or a language exception
// that nothing caught inside the work writes a crash dump, tells the user
// (host/crash_dump.h), and comes back as PF_Err_INTERNAL_STRUCT_DAMAGED
// instead of taking the host process down. The entry point runs every command
// this way; worker threads run their bodies the same way.
//
// A fault skips the destructors of the frames between it and the guard; what
// those frames held is given back through the command cleanup registry
// (host/command_cleanup.h): the guard's filter runs the entries made since
// the guard was entered, while those frames still exist.
#pragma once

#include "sdk/host_api.h"

typedef PF_Err (*GuardedBody)(void* context);

// Returns the body's result, or 512 when the body faulted; *faulted tells
// which (may be null).
PF_Err RunGuarded(GuardedBody body, void* context, bool* faulted);
