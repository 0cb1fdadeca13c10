// wintk_sample: the toolkit's sample window, for people to look at.
//   wintk_sample [--out FILE.png] [--show]
// --out renders the window off-screen into a PNG; --show opens it on screen
// (modal) until it is closed.
#include <cstdio>
#include <string>

#include "fxhost/host_gdiplus.h"
#include "sample_window.h"
#include "twsdk/ui/core/text_conversion.h"
#include "wintk/painter.h"

// The command line is taken wide and the picture's path carried as UTF-8:
// the narrow arguments of `main` are in the ANSI code page, which cannot
// name every folder.
int wmain(int argc, wchar_t** argv) {
  std::string out;
  bool show = false;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--out" && i + 1 < argc) {
      out = twsdk::ui::to_utf8(argv[++i]);
    } else if (arg == L"--show") {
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
  if (!out.empty()) {
    TWBitmap shot;
    RenderWindowBitmap(window.get(), shot);
    if (!shot || !wintk_test::SaveBitmapPng(*shot, out)) {
      std::fprintf(stderr, "wintk_sample: cannot write %s\n", out.c_str());
      return 1;
    }
  }
  if (show) {
    window->CenterOnParent();
    window->RunModal();
  }
  return 0;
}
