#include "wintk/thread.h"

#include <process.h>

#include <atomic>

namespace {

// No guard installed: a language exception that escapes Run must still not
// end the host's process.
bool PlainCall(void (*body)(void*), void* context) {
  try {
    body(context);
    return false;
  } catch (...) {
    return true;
  }
}

std::atomic<TWGuardedCall> g_guard{&PlainCall};

void RunBody(void* object) { static_cast<TWThread*>(object)->Run(); }

}  // namespace

void SetThreadGuard(TWGuardedCall guard) { g_guard = guard ? guard : &PlainCall; }

TWThread::~TWThread() {
  if (handle) CloseHandle(handle);
}

unsigned __stdcall TWThread::ThreadEntry(void* object) {
  g_guard.load()(&RunBody, object);
  delete static_cast<TWThread*>(object);
  return 0;
}

bool TWThread::Start(TWThread* thread) {
  // Made suspended, so the handle is stored before the thread can run, end
  // and delete its object.
  uintptr_t started = _beginthreadex(nullptr, 0, &ThreadEntry, thread, CREATE_SUSPENDED, nullptr);
  if (started == 0) {
    delete thread;
    return false;
  }
  HANDLE handle = reinterpret_cast<HANDLE>(started);
  thread->handle = handle;
  if (ResumeThread(handle) == DWORD(-1)) {
    // It never ran a line of ours.
    TerminateThread(handle, 0);
    WaitForSingleObject(handle, INFINITE);
    delete thread;
    return false;
  }
  return true;
}
