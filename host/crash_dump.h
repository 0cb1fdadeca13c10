// The crash dump writer: a minidump of the process under
// "<temporary folder>\Tarnwell\Error Logs" and a system-modal message titled
// "Debug" that names it.
#pragma once

#include <windows.h>

// The support address the crash message asks the user to write to; set at
// build time (LV_SUPPORT_ADDRESS), with a placeholder of our own by default.
extern const wchar_t* const kCrashSupportAddress;

// Writes the dump (with the exception's context when `pointers` is given),
// shows the message unless messages are off, and returns
// EXCEPTION_EXECUTE_HANDLER. Never raises anything itself: every failure is
// ignored, and the message then names a file that does not exist.
int WriteCrashDump(EXCEPTION_POINTERS* pointers);

// A host without a user interface (a render node) must not be blocked by a
// message nobody can answer: global set-up switches the message off there.
void SetCrashMessageEnabled(bool enabled);

// Whether the last fault caught on this thread was a stack overflow (the
// guard then has to re-arm the thread's stack reserve).
bool TakeStackOverflowFlag();
