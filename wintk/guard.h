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

// A handler of a message or a timer: a fault in it ends the modal toolkit
// windows of this thread as cancelled (CancelModalWindows). True when it
// faulted.
bool RunHandlerGuarded(void (*body)(void* context), void* context);
