// Creating, starting and releasing the renderer for global set-up and
// set-down.
#include "host/renderer_instance.h"

#include <windows.h>

#include <cwchar>
#include <new>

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

// "Check for GPU render errors". Until the preferences file is read here,
// the switch comes from the environment the host starts the plug-in in
// (LUMIVANE_GPU_SELF_TEST=on), which the simulated host sets on request.
bool GpuSelfTestWanted() {
  wchar_t value[8] = {};
  const DWORD length = GetEnvironmentVariableW(L"LUMIVANE_GPU_SELF_TEST", value, 8);
  return length > 0 && length < 8 && std::wcscmp(value, L"on") == 0;
}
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
  g_renderer->gpu.selfTest = GpuSelfTestWanted() ? 1 : 0;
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
