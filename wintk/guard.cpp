#include "wintk/guard.h"

#include <atomic>

#include "wintk/tw_object.h"

namespace {

// No guard installed: a language exception must still not cross the system's
// frames (or end a worker thread's process).
bool PlainCall(void (*body)(void*), void* context) {
  try {
    body(context);
    return false;
  } catch (...) {
    return true;
  }
}

std::atomic<TWGuardedCall> g_guard{&PlainCall};
std::atomic<TWGuardedCall> g_quiet_guard{&PlainCall};

}  // namespace

void SetToolkitGuard(TWGuardedCall guard) { g_guard = guard ? guard : &PlainCall; }

bool RunToolkitGuarded(void (*body)(void*), void* context) { return g_guard.load()(body, context); }

void SetToolkitQuietGuard(TWGuardedCall guard) { g_quiet_guard = guard ? guard : &PlainCall; }

bool RunQuietGuarded(void (*body)(void*), void* context) { return g_quiet_guard.load()(body, context); }

bool RunHandlerGuarded(void (*body)(void*), void* context) {
  if (!RunToolkitGuarded(body, context)) return false;
  // What the faulting handler left half done cannot be trusted: the user's
  // edits are given up as after Cancel.
  TWWindow::CancelModalWindows();
  return true;
}
