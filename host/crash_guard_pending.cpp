// Until the structured-exception guard lands, commands run unguarded.
#include "host/crash_guard.h"

PF_Err RunGuarded(GuardedBody body, void* context, bool* faulted) {
  if (faulted) *faulted = false;
  return body(context);
}
