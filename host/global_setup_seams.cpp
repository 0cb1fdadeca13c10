// Placeholders until the renderer, the splash and the editor's preferences
// exist; each keeps the contract of its declaration.
#include "host/global_setup_seams.h"

void* ShowSplash(HWND) { return nullptr; }
void CloseSplash(void*) {}
bool RendererExists() { return false; }
PF_Err StartRenderer(PF_InData*, const std::string&) { return PF_Err_NONE; }
PF_Err StopRenderer(PF_InData*) { return PF_Err_NONE; }
const TextureNameLists* RendererTextureNames() { return nullptr; }
