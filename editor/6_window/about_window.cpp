/*
 * Shows the About window: the constructor loads the splash picture, adds a "More Info" button
 * wired to ShowSystemInfo and centres over the host, and OnPaint draws the picture with the build
 * and GPU lines. ShowSystemInfo fills a System Info window from `makeQuery`, closes About, then
 * runs System Info modally. RunAboutWindow wraps the native host window and runs About over it.
 */
#include "editor/6_window/about_window.h"

#include "editor/1_core/editor_api.h"
#include "editor/2_controls/system_button.h"
#include "editor/6_window/splash_window.h"
#include "editor/6_window/system_info.h"
#include "editor/6_window/wmi_query_win32.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/utilities.h"

DadovaAbout::DadovaAbout(TWWindow* parent, const FlareRenderer* gpuSource)
    : TWWindow(parent, {0, 0}, kSplashSize, "Lumivane About", kTWPopup), renderer(gpuSource), makeQuery(&MakeWmiQuery) {
  LoadSplashPicture(picture);
  auto* moreInfo = new LVSystemButton(this, {50, 321}, {70, 22}, "More Info");
  moreInfo->mouseHandler = &DadovaAbout::ShowSystemInfo;
  moreInfo->handlerOwner = this;
  moreInfo->id = 0;
  CenterOnParent();
}

// Releases the picture that the constructor loaded.
DadovaAbout::~DadovaAbout() { ReleaseBitmap(picture); }

void DadovaAbout::OnPaint() {
  TWPainter painter(this);
  PaintPictureAndBox(painter, picture.get(), 280, 70);
  painter.SetFont("Verdana", 10, kTWBold);
  painter.SetTextColor({175, 175, 175, 255});
  // Labels end at x 65 (15 plus a right-aligned width of 50), and the values start at x 70.
  painter.DrawText("Build", 15, 287, 50, 50, kTWTextRight);
  painter.DrawText("GPU", 15, 300, 50, 50, kTWTextRight);
  painter.SetFont("Verdana", 10, 0);
  painter.SetTextColor({255, 255, 255, 255});
  painter.DrawText(DisplayVersionText(), 70, 287, 0, 0, 0);
  painter.DrawText(GpuStatusText(GpuStatusOf(renderer)), 70, 300, 0, 0, 0);
}

void DadovaAbout::OnMouse(int code) {
  // Codes 1 to 9: presses, releases and double-clicks of the three buttons.
  if (code >= kTWLeftDown && code <= 9) Close();
}

void DadovaAbout::ShowSystemInfo(TWObject* owner, int code) {
  if (code != kTWLeftDown && code != kTWLeftDoubleClick) return;
  auto* about = static_cast<DadovaAbout*>(owner);
  SetCursorKind(kTWCursorWait);
  // System Info hangs under the host's window, not under About, which closes before it runs.
  auto* hostWrapper = dynamic_cast<TWWindow*>(about->parent);
  std::unique_ptr<SystemInfo> info = std::make_unique<SystemInfo>(hostWrapper);
  // With `makeQuery` emptied, gathering is given a null query.
  std::unique_ptr<SystemQuery> query = about->makeQuery ? about->makeQuery() : nullptr;
  GatherSystemInfo(*info, query.get(), about->renderer);
  info->CenterOnParent();
  SetCursorKind(0);
  // The About window's loop ends once this callback has returned.
  about->Close();
  info->RunModal();
}

void RunAboutWindow(HWND hostWindow, const FlareRenderer* renderer) {
  // Declared before `about`, so the wrapper is destroyed after the window whose parent it is.
  std::unique_ptr<TWWindow> hostWrapper(TWWindow::WrapNative(hostWindow));
  auto about = std::make_unique<DadovaAbout>(hostWrapper.get(), renderer);
  about->RunModal();
}
