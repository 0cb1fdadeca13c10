#include "fxhost/host_gdiplus.h"

#include <windows.h>
#include <objidl.h>

#include <gdiplus.h>

namespace fxhost {

bool StartHostGdiplus() {
  // Kept for the life of the process, as a host keeps it: shutting GDI+
  // down while a plug-in still holds fonts or bitmaps would pull them away
  // from under it.
  static const bool started = [] {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

}  // namespace fxhost
