// Pictures of the plug-in's windows as they show on the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fxhost {

// The client area of `window` as it shows on the screen: rows of alpha,
// red, green, blue bytes, top row first. False when it has no area.
struct WindowPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> argb;
  bool operator==(const WindowPicture& o) const { return width == o.width && height == o.height && argb == o.argb; }
};
bool CaptureWindowPicture(HWND window, WindowPicture* picture);

// The client area of `window` as it shows on the screen, into a PNG.
bool SaveWindowPicture(HWND window, const std::string& path);

}  // namespace fxhost
