// The host's About command: the editor's About window over the host's main
// window, with the renderer's GPU state.
#include "editor/1_core/editor_api.h"
#include "host/handlers.h"
#include "host/renderer_instance.h"

PF_Err ShowAbout(PF_InData* in_data) {
  HWND main_window = nullptr;
  // Without the host's window the About window stands alone on the screen.
  if (in_data->utils && in_data->utils->get_platform_data)
    in_data->utils->get_platform_data(in_data->effect_ref, PF_PlatData_MAIN_WND, &main_window);
  RunAboutWindow(main_window, TheRenderer());
  return PF_Err_NONE;
}
