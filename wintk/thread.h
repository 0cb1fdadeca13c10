// Worker threads. A TWThread subclass is made on the heap and handed to
// Start; its Run executes on a new thread inside the crash guard, and the
// thread deletes the object when Run ends, normally or by a fault. Nobody
// joins the thread: its users synchronise through their own mutex and
// semaphore.
#pragma once

#include <windows.h>

class TWThread {
 public:
  virtual ~TWThread();
  virtual void Run() = 0;

  // Starts `thread` (which Start then owns). False when no thread could be
  // made: the object has then been deleted, Run never runs, and a starter
  // must not wait for it.
  static bool Start(TWThread* thread);

  HANDLE handle = nullptr;  // owned; closed by the destructor

 private:
  static unsigned __stdcall ThreadEntry(void* object);
};

// The crash guard the thread bodies run in: it calls body(context) and
// returns true when the call faulted (the guard has then written its dump
// and told the user). The toolkit cannot reach the host layer, which owns
// the dump writer, so the host installs its guard at start-up; until then
// (and after SetThreadGuard(nullptr)) bodies run in a plain call.
typedef bool (*TWGuardedCall)(void (*body)(void* context), void* context);
void SetThreadGuard(TWGuardedCall guard);
