// DLL entry of Lumivane.aex. All set-up waits for the host's global set-up
// command; at load only the crash guard is handed to the toolkit's worker
// threads (a pointer store, safe under the loader lock).
#include <windows.h>

#include "host/toolkit_thread_guard.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) InstallToolkitThreadGuard();
  return TRUE;
}
