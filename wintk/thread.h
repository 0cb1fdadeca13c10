// Worker threads. A TWThread subclass is made on the heap and handed to
// Start; its Run executes on a new thread inside the toolkit's crash guard
// (wintk/guard.h), and the thread deletes the object when Run ends,
// normally or by a fault. Nobody joins the thread: its users synchronise
// through their own mutex and semaphore.
#pragma once

#include <windows.h>

#include "wintk/guard.h"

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
