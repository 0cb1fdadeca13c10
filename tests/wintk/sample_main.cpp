// wintk_sample: the toolkit's sample window, for people to look at.
//   wintk_sample [--out FILE.png] [--show]
// --out renders the window off-screen into a PNG; --show opens it on screen
// (modal) until it is closed.
#include <cstdio>
#include <cstring>

#include "fxhost/host_gdiplus.h"
#include "sample_window.h"
#include "wintk/painter.h"

int main(int argc, char** argv) {
  const char* out = nullptr;
  bool show = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--show") == 0) {
      show = true;
    } else {
      std::fprintf(stderr, "usage: wintk_sample [--out FILE.png] [--show]\n");
      return 2;
    }
  }
  if (!fxhost::StartHostGdiplus()) {
    std::fprintf(stderr, "wintk_sample: GDI+ did not start\n");
    return 1;
  }
  std::unique_ptr<TWWindow> window = wintk_test::BuildSampleWindow();
  if (out) {
    TWBitmap shot;
    RenderWindowBitmap(window.get(), shot);
    if (!shot || !wintk_test::SaveBitmapPng(*shot, out)) {
      std::fprintf(stderr, "wintk_sample: cannot write %s\n", out);
      return 1;
    }
  }
  if (show) {
    window->CenterOnParent();
    window->RunModal();
  }
  return 0;
}
