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

// Installed together when the host is loaded (SetToolkitCleanup).
std::atomic<TWCleanupAdd> g_cleanup_add{nullptr};
std::atomic<TWCleanupDismiss> g_cleanup_dismiss{nullptr};

}  // namespace

void SetToolkitGuard(TWGuardedCall guard) { g_guard = guard ? guard : &PlainCall; }

bool RunToolkitGuarded(void (*body)(void*), void* context) { return g_guard.load()(body, context); }

void SetToolkitQuietGuard(TWGuardedCall guard) { g_quiet_guard = guard ? guard : &PlainCall; }

bool RunQuietGuarded(void (*body)(void*), void* context) { return g_quiet_guard.load()(body, context); }

void SetToolkitCleanup(TWCleanupAdd add, TWCleanupDismiss dismiss) {
  const bool both = add && dismiss;
  g_cleanup_dismiss = both ? dismiss : nullptr;
  g_cleanup_add = both ? add : nullptr;
}

TWFaultCleanup::TWFaultCleanup(void (*action)(void*), void* arg) {
  const TWCleanupAdd add = g_cleanup_add.load();
  const TWCleanupDismiss dismiss = g_cleanup_dismiss.load();
  if (!add || !dismiss) return;
  // Dismissed through the registry it went into.
  ticket_ = add(action, arg);
  dismiss_ = dismiss;
}

void TWFaultCleanup::Dismiss() {
  if (!dismiss_) return;
  dismiss_(ticket_);
  dismiss_ = nullptr;
}

bool RunHandlerGuarded(void (*body)(void*), void* context) {
  if (!RunToolkitGuarded(body, context)) return false;
  // What the faulting handler left half done cannot be trusted: the user's
  // edits are given up as after Cancel.
  TWWindow::CancelModalWindows();
  return true;
}
