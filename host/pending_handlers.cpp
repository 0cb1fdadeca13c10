// Handlers whose commands the plug-in accepts but does not act on yet.
// Each moves to its own file when its feature is built.
#include "host/handlers.h"

PF_Err ShowAbout(PF_InData*) { return PF_Err_NONE; }
