// The crash guard around every way the system enters the toolkit: worker
// thread bodies, the window procedures and the timer procedure.
//
// The system swallows faults in timer callbacks, and may swallow those in
// messages it sends from inside its own calls (WM_SIZE, WM_KILLFOCUS), so a
// guard further out (the host's entry point) would never see them; and one
// that unwinds through a modal loop would leave its window up and its owner
// disabled. So each handler runs in the guard itself: a fault there is
// reported once (the guard writes its dump and tells the user) and ends
// every modal toolkit window of the thread as cancelled, which gives the
// loops' callers their usual cancel path.
//
// The toolkit cannot reach the host layer, which owns the dump writer, so
// the host installs its guard when it is loaded; until then (and after
// SetToolkitGuard(nullptr)) a language exception that escapes a handler is
// caught and treated as a fault, and processor faults are not caught.
#pragma once

#include <cstddef>

// Calls body(context); true when the call faulted (the guard has then
// written its dump and told the user).
typedef bool (*TWGuardedCall)(void (*body)(void* context), void* context);
void SetToolkitGuard(TWGuardedCall guard);

// body(context) in the installed guard; true when it faulted.
bool RunToolkitGuarded(void (*body)(void* context), void* context);

// A quiet guard for work whose fault has a remedy of its own (a picture
// drawn through a driver that may fault, retried another way): body(context)
// runs, and a processor fault or language exception inside it ends the call
// with true, without a dump, a message or cancelled windows. Processor
// faults are caught once the host installed its quiet guard
// (SetToolkitQuietGuard); until then only language exceptions are.
void SetToolkitQuietGuard(TWGuardedCall guard);
bool RunQuietGuarded(void (*body)(void* context), void* context);

// What a fault must not leave behind. A processor fault caught by the
// host's guard skips the destructors of every frame between the fault and
// the guard, so whatever such a frame holds beyond its own life (the
// thread's DPI context, a paint begun on a window, a renderer's frame)
// registers an undo action for as long as it holds it: the guard runs the
// actions registered since it was entered, newest first, before it unwinds,
// while those frames still exist. The registry is the host's
// (host/command_cleanup.h), handed to the toolkit with the guards; until
// then nothing is registered, and no processor fault is caught either.
// `add` returns a ticket that `dismiss` takes back.
typedef size_t (*TWCleanupAdd)(void (*action)(void* arg), void* arg);
typedef void (*TWCleanupDismiss)(size_t ticket);
void SetToolkitCleanup(TWCleanupAdd add, TWCleanupDismiss dismiss);

// Registers action(arg) until destroyed or dismissed. Lives beside what it
// gives back (on the stack, or as the last member of an object there).
class TWFaultCleanup {
 public:
  TWFaultCleanup(void (*action)(void* arg), void* arg);
  ~TWFaultCleanup() { Dismiss(); }
  TWFaultCleanup(const TWFaultCleanup&) = delete;
  TWFaultCleanup& operator=(const TWFaultCleanup&) = delete;

  // What it guards was given back normally: forget the action.
  void Dismiss();

 private:
  TWCleanupDismiss dismiss_ = nullptr;  // the registry it went into, if any
  size_t ticket_ = 0;
};

// A handler of a message or a timer: a fault in it ends the modal toolkit
// windows of this thread as cancelled (CancelModalWindows). True when it
// faulted.
bool RunHandlerGuarded(void (*body)(void* context), void* context);
