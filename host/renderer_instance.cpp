// Creating, starting and releasing the renderer for global set-up and
// set-down.
#include "host/renderer_instance.h"

#include <new>

#include "editor/1_core/editor_api.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"
#include "host/global_setup_seams.h"
#include "host/host_memory.h"

namespace {
FlareRenderer* g_renderer = nullptr;
// The renderer's handles come from the host's handle callbacks, which stay
// the same for the life of the process; they are taken from global set-up.
HostHandleMemory g_memory;
// The texture lists' names, read while a flare is unflattened.
TextureListNames g_texture_names;

}

FlareRenderer* TheRenderer() { return g_renderer; }

bool RendererExists() { return g_renderer != nullptr; }

PF_Err StartRenderer(PF_InData* in_data, const std::string& data_folder) {
  if (!g_renderer) {
    g_renderer = new (std::nothrow) FlareRenderer();
    if (!g_renderer) return PF_Err_OUT_OF_MEMORY;
  }
  // The switches' values without a preferences file, then the file's: the
  // GPU switches go into the renderer before it starts, the presets folder
  // into the editor's globals.
  g_renderer->gpu.selfTest = 1;
  g_renderer->gpu.disabled = 0;
  ReadGlobalPreferences(data_folder.c_str(), g_renderer);
  g_memory.Adopt(in_data);
  return InitRenderer(g_renderer, &g_memory, data_folder.c_str());
}

PF_Err StopRenderer(PF_InData* in_data) {
  if (!g_renderer) return PF_Err_NONE;
  (void)in_data;
  PF_Err err = ReleaseRenderer(g_renderer);
  delete g_renderer;
  g_renderer = nullptr;
  return err;
}

const TextureNameLists* RendererTextureNames() {
  if (!g_renderer) return nullptr;
  g_texture_names.SetRenderer(g_renderer);
  return &g_texture_names;
}
