// Pictures of the plug-in's windows as they show on the screen.
#pragma once

#include <windows.h>

#include <string>

namespace fxhost {

// The client area of `window` as it shows on the screen, into a PNG.
bool SaveWindowPicture(HWND window, const std::string& path);

}  // namespace fxhost
