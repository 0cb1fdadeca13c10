// The splash of global set-up is the editor's; the renderer's part lives in
// renderer_instance.cpp.
#include "host/global_setup_seams.h"

#include "editor/1_core/editor_api.h"

void* ShowSplash(HWND host_window) { return ShowSplashScreen(host_window); }
void CloseSplash(void* splash) { CloseSplashScreen(splash); }
