// The editor's preview case of fxbench: RenderFlareBitmap of the default
// flare into a 400 x 300 bitmap with the guides on, through the renderer the
// editor is given, on the GPU and on the CPU path.
#include "bench/preview_timing.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "editor/1_core/editor_api.h"
#include "editor/4_panels/flare_bitmap.h"
#include "editor/4_panels/preview_window.h"
#include "editor/6_window/dadova_interface.h"
#include "engine/flare_format.h"
#include "engine/render/renderer.h"
#include "fxhost/host_gdiplus.h"
#include "wintk/bitmap.h"
#include "wintk/tw_object.h"

namespace {

// Renders once untimed, so first-call costs stay out of the figures, then times `runs` renders and
// returns the middle value after sorting (with 9 runs, index 4). fxbench passes at least one run.
double MedianMs(LVPreviewWindow* preview, TWBitmap* bitmap, int runs) {
  RenderFlareBitmap(preview, bitmap, nullptr, true);  // warm-up
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    RenderFlareBitmap(preview, bitmap, nullptr, true);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

// GDI+ has to be running before the editor is built. The editor needs a parent window, so a plain
// STATIC window is made and never shown.
bool TimePreview(FlareRenderer* renderer, int runs) {
  if (!fxhost::StartHostGdiplus()) return false;
  HWND hostWindow = CreateWindowExW(0, L"STATIC", L"fxbench host", WS_OVERLAPPEDWINDOW, 0, 0, 1200, 900, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hostWindow) return false;
  bool ok = false;
  {
    // This block closes the wrapper, editor and bitmap before DestroyWindow below, so none of them
    // outlives the window they are built on.
    std::unique_ptr<TWWindow> parent(TWWindow::WrapNative(hostWindow));
    Flare document;
    if (BuildDefaultFlare(&document) == 0) {
      EditorSession session;
      session.parent = parent.get();
      session.document = &document;
      session.renderer = renderer;
      DadovaInterface editor(session);
      LVPreviewWindow* preview = editor.previewWindow;
      preview->guides = 1;
      TWBitmap bitmap;
      CreateSolidBitmap(bitmap, 400, 300);
      const bool gpu = renderer->gpu.status == kGpuReady;
      // The CPU path is timed first. The GPU run happens only when the renderer reports kGpuReady;
      // otherwise -1 is printed with "(no GPU)". The flag is left true afterwards.
      preview->gpu = false;
      const double cpu = MedianMs(preview, &bitmap, runs);
      preview->gpu = true;
      const double onGpu = gpu ? MedianMs(preview, &bitmap, runs) : -1;
      std::printf("\neditor preview (RenderFlareBitmap), default flare, 400 x 300 with guides, median of %d runs:\n"
                  "  CPU %.2f ms, GPU %.2f ms%s\n",
                  runs, cpu, onGpu, gpu ? "" : " (no GPU)");
      // A missing GPU still counts as success. Only a failure to start GDI+, to create the window
      // or to build the default flare returns false.
      ok = true;
    }
  }
  DestroyWindow(hostWindow);
  return ok;
}
