// DLL entry of Lumivane.aex. Nothing is done at load: all set-up waits for
// the host's global set-up command.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
