#include "wintk/thread.h"

#include <process.h>

namespace {

void RunBody(void* object) { static_cast<TWThread*>(object)->Run(); }

}  // namespace

TWThread::~TWThread() {
  if (handle) CloseHandle(handle);
}

unsigned __stdcall TWThread::ThreadEntry(void* object) {
  RunToolkitGuarded(&RunBody, object);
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
