// The machine's facts from Windows Management Instrumentation (ROOT\CIMV2)
// and the system's memory status.
#pragma once

#include <memory>

#include "editor/1_core/system_report.h"

// Connects to ROOT\CIMV2 on the calling thread; a connection that fails
// answers every class with nothing. COM's process-wide security is left as
// the host set it: the connection's own proxy blanket is enough for local
// queries.
std::unique_ptr<SystemQuery> MakeWmiQuery();

// How long one step through a query's results may wait: the windows run
// on the host's user-interface thread, which must not hang on a service
// that does not answer.
constexpr long kWmiStepTimeoutMs = 3000;
