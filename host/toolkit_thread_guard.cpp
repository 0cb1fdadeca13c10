#include "host/toolkit_thread_guard.h"

#include "host/crash_guard.h"
#include "wintk/guard.h"

namespace {

struct ThreadBody {
  void (*body)(void*);
  void* context;
};

PF_Err RunThreadBody(void* p) {
  const ThreadBody& call = *static_cast<ThreadBody*>(p);
  call.body(call.context);
  return PF_Err_NONE;
}

bool GuardedThreadCall(void (*body)(void*), void* context) {
  ThreadBody call{body, context};
  bool faulted = false;
  RunGuarded(&RunThreadBody, &call, &faulted);
  return faulted;
}

}  // namespace

void InstallToolkitThreadGuard() { SetToolkitGuard(&GuardedThreadCall); }
