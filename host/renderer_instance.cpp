// Creating, starting and releasing the renderer for global set-up and
// set-down.
#include "host/renderer_instance.h"

#include <windows.h>

#include <cwchar>
#include <new>

#include "editor/editor_api.h"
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

// "Check for GPU render errors" as the simulated host asks for it
// (LUMIVANE_GPU_SELF_TEST=on or off), over what the preferences say: its
// renders then do not depend on a file other runs may have left in the
// shared Documents folder. -1 when not asked (the preferences decide).
int GpuSelfTestWanted() {
  wchar_t value[8] = {};
  const DWORD length = GetEnvironmentVariableW(L"LUMIVANE_GPU_SELF_TEST", value, 8);
  if (length == 0 || length >= 8) return -1;
  if (std::wcscmp(value, L"on") == 0) return 1;
  if (std::wcscmp(value, L"off") == 0) return 0;
  return -1;
}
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
  if (const int wanted = GpuSelfTestWanted(); wanted >= 0) g_renderer->gpu.selfTest = uint8_t(wanted);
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
