#include "host/host_globals.h"

#include "twsdk/ui/core/paths.h"

AEGP_PluginID AegpPluginId = 0;
std::string DataFolder;
HWND HostMainWindow = nullptr;
int ScreenDpiX = 96;
int ScreenDpiY = 96;
bool HostIsRenderEngine = false;
DRAWBOT_ImageRef DadovAetupImage = nullptr;
bool DadovAetupPressed = false;

std::string MakeDataFolder(const std::wstring& documents) {
  if (documents.empty()) return std::string();
  using namespace twsdk::ui;
  return wide_to_utf8(join_path(documents, utf8_to_wide("Tarnwell/Lumivane")));
}
