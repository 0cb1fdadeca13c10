#include "editor/6_window/splash_window.h"

#include <memory>

#include "editor/1_core/editor_api.h"
#include "editor/1_core/system_report.h"
#include "editor/6_window/splash_picture.h"
#include "wintk/painter.h"

void LoadSplashPicture(TWBitmap& picture) { LoadBitmapFromMemory(picture, kSplashPicturePng, kSplashPicturePngBytes); }

void PaintPictureAndBox(TWPainter& painter, Gdiplus::Bitmap* picture, int boxTop, int boxHeight) {
  if (picture) painter.DrawImage(picture, {0, 0}, {0, 0});
  painter.SetFillColor({20, 21, 22, 255});
  painter.FillRect(10, boxTop, 150, boxHeight);
  painter.SetOutlineColor({100, 100, 100, 255});
  painter.DrawRect(10, boxTop, 149, boxHeight - 1);
}

DadovaInit::DadovaInit(TWWindow* parent) : TWWindow(parent, {0, 0}, kSplashSize, "Lumivane", kTWPopup) {
  LoadSplashPicture(picture);
  CenterOnParent();
}

DadovaInit::~DadovaInit() { ReleaseBitmap(picture); }

void DadovaInit::OnPaint() {
  TWPainter painter(this);
  PaintPictureAndBox(painter, picture.get(), 305, 45);
  painter.SetFont("Verdana", 10, kTWBold);
  painter.SetTextColor({175, 175, 175, 255});
  painter.DrawText("Build", 15, 330, 62, 50, kTWTextRight);
  painter.SetTextColor({255, 255, 255, 255});
  painter.DrawText("Initializing", 15, 312, 140, 50, kTWTextCenter);
  painter.SetFont("Verdana", 10, 0);
  painter.DrawText(DisplayVersionText(), 85, 330, 0, 0, 0);
}

namespace {

// The splash with the wrapper of the host's window it stands over.
struct SplashScreen {
  std::unique_ptr<TWWindow> hostWrapper;
  DadovaInit* splash = nullptr;  // a child of the wrapper, which deletes it
};

}  // namespace

void* ShowSplashScreen(HWND hostWindow) {
  auto screen = std::make_unique<SplashScreen>();
  screen->hostWrapper.reset(TWWindow::WrapNative(hostWindow));
  screen->splash = new DadovaInit(screen->hostWrapper.get());
  // Shown without taking the activation from the host's window (nothing on
  // it answers input; an activated window also takes longer to go under
  // some window systems), and painted once here: the window gets no
  // messages while the renderer starts.
  HWND window = screen->splash->hwnd;
  screen->splash->shown = true;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  return screen.release();
}

void CloseSplashScreen(void* splash) {
  std::unique_ptr<SplashScreen> screen(static_cast<SplashScreen*>(splash));
  if (!screen) return;
  delete screen->splash;
  screen->hostWrapper.reset();
}
