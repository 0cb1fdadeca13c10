// Creating, starting and releasing the renderer for global set-up and
// set-down.
#include "host/renderer_instance.h"

#include <new>

#include "engine/render/renderer.h"
#include "host/global_setup_seams.h"

namespace {
FlareRenderer* g_renderer = nullptr;
}

FlareRenderer* TheRenderer() { return g_renderer; }

bool RendererExists() { return g_renderer != nullptr; }

PF_Err StartRenderer(PF_InData* in_data, const std::string& data_folder) {
  if (!g_renderer) {
    g_renderer = new (std::nothrow) FlareRenderer();
    if (!g_renderer) return PF_Err_OUT_OF_MEMORY;
  }
  // The editor's global preferences (GPU switches, presets folder) are read
  // into the renderer here once the preferences file exists.
  return InitRenderer(g_renderer, in_data, data_folder.c_str());
}

PF_Err StopRenderer(PF_InData* in_data) {
  if (!g_renderer) return PF_Err_NONE;
  PF_Err err = ReleaseRenderer(g_renderer, in_data);
  delete g_renderer;
  g_renderer = nullptr;
  return err;
}

const TextureNameLists* RendererTextureNames() {
  // The texture library does not publish its names yet: stored texture
  // names then resolve against empty lists.
  return nullptr;
}
