// Global set-up and set-down: the plug-in's identity and flags, registration
// with the host, the data folder, the host's window and resolution, and the
// process-wide parts that the seams start and stop.
#include <windows.h>

#include "editor/1_core/editor_api.h"
#include "host/command_cleanup.h"
#include "host/crash_dump.h"
#include "host/global_setup_seams.h"
#include "host/handlers.h"
#include "host/host_globals.h"
#include "host/suite_handler.h"
#include "twsdk/ui/platform/files.h"

PF_Err GlobalSetup(PF_InData* in_data, PF_OutData* out_data) {
  out_data->my_version = LV_VERSION_WORD;
  out_data->out_flags |= LV_OUT_FLAGS;
  out_data->out_flags2 |= LV_OUT_FLAGS2;

  SuiteHandler suites(in_data->pica_basicP);
  auto* utility = suites.Get<AEGP_UtilitySuite4>(kAEGPUtilitySuite, kAEGPUtilitySuiteVersion);
  if (!utility) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  if (A_Err err = utility->AEGP_RegisterWithAEGP(nullptr, "Lumivane", &AegpPluginId)) return err;

  PF_Boolean render_engine = false;
  auto* app = suites.Get<PFAppSuite4>(kPFAppSuite, kPFAppSuiteVersion);
  if (!app) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  if (PF_Err err = app->PF_IsRenderEngine(&render_engine)) return err;
  HostIsRenderEngine = render_engine != 0;
  SetCrashMessageEnabled(!HostIsRenderEngine);

  DataFolder = DataFolderIn(twsdk::ui::documents_folder());

  HWND main_window = nullptr;
  if (in_data->utils && in_data->utils->get_platform_data)
    if (PF_Err err = in_data->utils->get_platform_data(in_data->effect_ref, PF_PlatData_MAIN_WND, &main_window))
      return err;
  HostMainWindow = main_window;
  if (HDC dc = GetDC(main_window)) {
    ScreenDpiX = GetDeviceCaps(dc, LOGPIXELSX);
    ScreenDpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(main_window, dc);
  }

  // The splash stays up exactly while the renderer starts.
  void* splash = HostIsRenderEngine ? nullptr : ShowSplash(main_window);
  CleanupEntry close_on_fault(&CloseSplash, splash);
  PF_Err result = PF_Err_NONE;
  if (!RendererExists()) result = StartRenderer(in_data, DataFolder);
  close_on_fault.Dismiss();
  CloseSplash(splash);
  // Starting the renderer read the preferences, which may name the presets
  // folder; without one it lies in the data folder (and without a Documents
  // folder there is no data folder to keep presets in).
  if (!HasPresetsFolder() && !DataFolder.empty()) SetDefaultPresetsFolder(PresetsFolderIn(DataFolder).c_str());
  return result;
}

PF_Err GlobalSetdown(PF_InData* in_data) {
  if (DadovAetupImage) {
    SuiteHandler suites(in_data->pica_basicP);
    if (auto* supplier = suites.Get<DRAWBOT_SupplierSuite1>(kDRAWBOT_SupplierSuite, kDRAWBOT_SupplierSuiteVersion))
      supplier->ReleaseObject(DadovAetupImage);
    DadovAetupImage = nullptr;
  }
  return StopRenderer(in_data);
}
