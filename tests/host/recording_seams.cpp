/*
 * Stands in for the host layer's global set-up hooks by recording each call in the shared g_seams
 * log and answering from it, without showing a splash or starting a renderer. Starting sets the
 * renderer's existence flag and stopping clears it; tests reset g_seams and then read it.
 */
#include "recording_seams.h"

#include <windows.h>

#include "host/global_setup_seams.h"
#include "host/renderer_instance.h"

SeamLog g_seams;

namespace {
int g_splash_token;
}

void* ShowSplash(HWND host_window) {
  ++g_seams.splashes_shown;
  g_seams.host_window = host_window;
  return &g_splash_token;
}
void CloseSplash(void* splash) {
  if (splash == &g_splash_token) ++g_seams.splashes_closed;
}
bool RendererExists() { return g_seams.renderer_exists; }
PF_Err StartRenderer(PF_InData*, const std::string& data_folder) {
  ++g_seams.renderer_starts;
  g_seams.start_data_folder = data_folder;
  g_seams.renderer_exists = true;
  // Makes the context current only when a test has set one.
  if (g_seams.switch_context)
    wglMakeCurrent(static_cast<HDC>(g_seams.switch_dc), static_cast<HGLRC>(g_seams.switch_context));
  return g_seams.start_result;
}
PF_Err StopRenderer(PF_InData*) {
  ++g_seams.renderer_stops;
  g_seams.renderer_exists = false;
  return PF_Err_NONE;
}
const TextureNameLists* RendererTextureNames() { return nullptr; }
// No renderer is made here: a render request finds the one a test gave, or none.
FlareRenderer* TheRenderer() { return g_seams.renderer; }
