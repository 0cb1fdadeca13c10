/*
 * Storage for the host layer's process-wide values; resolution starts at 96 until measured.
 */
#include "host/host_globals.h"

AEGP_PluginID AegpPluginId = 0;
std::string DataFolder;
HWND HostMainWindow = nullptr;
int ScreenDpiX = 96;
int ScreenDpiY = 96;
bool HostIsRenderEngine = false;
DRAWBOT_ImageRef DadovAetupImage = nullptr;
bool DadovAetupPressed = false;
