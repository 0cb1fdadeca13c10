// Placeholders until the splash exists; each keeps the contract of its
// declaration. The renderer's part lives in renderer_instance.cpp.
#include "host/global_setup_seams.h"

void* ShowSplash(HWND) { return nullptr; }
void CloseSplash(void*) {}
