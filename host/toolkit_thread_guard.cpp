/*
 * Adapts the host's crash guard to the toolkit's callback shape. GuardedThreadCall runs a body
 * through RunGuarded and returns whether it faulted. QuietGuardedCall runs it through
 * LvRunSehQuiet with language exceptions caught inside. InstallToolkitThreadGuard passes both, and
 * the cleanup registry, to the toolkit.
 */
#include "host/toolkit_thread_guard.h"

#include "host/command_cleanup.h"
#include "host/crash_guard.h"
#include "wintk/guard.h"

extern "C" int LvRunSehQuiet(void (*step)(void*), void* arg);

namespace {

struct ThreadBody {
  void (*body)(void*);
  void* context;
};

PF_Err RunThreadBody(void* p) {
  const ThreadBody& call = *static_cast<ThreadBody*>(p);
  call.body(call.context);
  // The body returns nothing, so the only outcome reported is RunGuarded's faulted flag.
  return PF_Err_NONE;
}

bool GuardedThreadCall(void (*body)(void*), void* context) {
  ThreadBody call{body, context};
  bool faulted = false;
  RunGuarded(&RunThreadBody, &call, &faulted);
  return faulted;
}

// A language exception is caught before it reaches the structured guard,
// whose filter would otherwise take it for a processor fault mid-unwind.
struct QuietCall {
  void (*body)(void*);
  void* context;
  bool threw;
};

void CatchingStep(void* p) {
  QuietCall& call = *static_cast<QuietCall*>(p);
  try {
    call.body(call.context);
  } catch (...) {
    call.threw = true;
  }
}

bool QuietGuardedCall(void (*body)(void*), void* context) {
  // threw starts false; only the catch in CatchingStep sets it.
  QuietCall call{body, context, false};
  const bool faulted = LvRunSehQuiet(&CatchingStep, &call) != 0;
  // A processor fault and a thrown exception both count as a failed call.
  return faulted || call.threw;
}

}  // namespace

void InstallToolkitThreadGuard() {
  SetToolkitGuard(&GuardedThreadCall);
  SetToolkitQuietGuard(&QuietGuardedCall);
  SetToolkitCleanup(&AddCleanup, &DismissCleanup);
}
