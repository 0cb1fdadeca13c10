/*
 * Builds the Preview panel: a bitmap display on top, and under it the brightness, scale and
 * light-position fields and the Guides and Show BG boxes, placed by nested sizers. Each render
 * goes through RenderFlareBitmap with this window and `bitmap`; RenderBuffer hands the renderer a
 * zeroed byte buffer large enough for the request. A drag on the display captures the mouse, moves
 * the light to the pointer as a percentage of the display's size, and runs a 30 ms timer that
 * advances the animation clock and renders again. A release, or the loss of the capture, stops the
 * clock and notifies the editor once.
 */
#include "editor/4_panels/preview_window.h"

#include <algorithm>

#include "editor/1_core/editor_settings.h"
#include "editor/2_controls/choice_controls.h"
#include "editor/2_controls/control_float.h"
#include "editor/2_controls/picture_button.h"
#include "editor/3_dialogs/popup_dialog.h"
#include "editor/4_panels/flare_bitmap.h"
#include "editor/4_panels/panel_owner.h"
#include "engine/flare_document.h"
#include "engine/render/renderer.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/sizer.h"
#include "wintk/utilities.h"

namespace {

// The timer period while the light is dragged; each tick renders the preview again.
constexpr int kAnimationTickMs = 30;
// The render buffer never drops below this many pixels a side, so the
// thumbnails (178 x 88 at most) render into it without an allocation.
constexpr int32_t kLeastBufferSide = 200;

// The display holds the pointer during a drag; losing it ends the drag as
// the panel's own loss would.
class PreviewDisplay : public LVBitmapDisplay {
 public:
  // Starts at 480 x 253; the panel's sizer fits it afterwards.
  PreviewDisplay(LVPreviewWindow* owner, TWBitmap* shown) : LVBitmapDisplay(owner, {0, 0}, {480, 253}, shown) {}
  void OnCaptureChanged() override { static_cast<LVPreviewWindow*>(parent)->OnCaptureChanged(); }
};

}  // namespace

LVPreviewWindow::LVPreviewWindow(TWObject* parent, LVPanelOwner* editorWindow, Flare* flare, PF_InData* inData,
                                 HandleMemory* commandMemory, bool useGpu, int occlusion,
                                 const EditorPicture* backgroundPicture,
                                 const std::array<const EditorPicture*, 5>& foregroundPictures)
    : LVContentPanel(parent, {480, 300}, editorWindow),
      document(flare),
      hostData(inData),
      memory(commandMemory),
      gpu(useGpu),
      occlusionMode(occlusion),
      background(backgroundPicture),
      foregrounds(foregroundPictures) {
  // Only the background and the first three foreground pictures count. With only foregrounds[3]
  // set, for example, the box stays greyed (0xFF).
  const bool anyPicture = background || foregrounds[0] || foregrounds[1] || foregrounds[2];
  showBackgroundDisabled = anyPicture ? 0 : 0xFF;

  // The display shows this window's `bitmap`, and its presses come to OnDisplayMouse with this
  // window as the owner.
  display = new PreviewDisplay(this, &bitmap);
  display->mouseHandler = &LVPreviewWindow::OnDisplayMouse;
  display->handlerOwner = this;
  // Preview settings: no undo step, no Tab stop, no limits on the position.
  brightnessField = new LVControlFloat(this, editorWindow, nullptr, false, {0, 0}, &brightness, 0, 1000,
                                       kUnitPercent, nullptr, 0);
  // The scale field runs from 0 to 500 percent; brightness runs to 1000.
  scaleField = new LVControlFloat(this, editorWindow, nullptr, false, {0, 0}, &scale, 0, 500, kUnitPercent,
                                  nullptr, 0);
  positionField = new LVControlFloat2(this, editorWindow, false, {0, 0}, &lightX, &lightY, 0, 0, kUnitOneDecimal,
                                      nullptr, nullptr);
  guidesBox = new LVCheckBox(this, {0, 0}, {85, 15}, &guides, nullptr, "Guides", editorWindow);
  showBackgroundBox =
      new LVCheckBox(this, {0, 0}, {85, 15}, &showBackground, &showBackgroundDisabled, "Show BG", editorWindow);
  // The box gets its own handler so a press on it while it is greyed can explain why.
  showBackgroundBox->mouseHandler = &LVPreviewWindow::OnShowBackgroundClick;
  showBackgroundBox->handlerOwner = this;

  // The display sits on top, with rows under it: a 4-pixel gap, the brightness and position row, a
  // 5-pixel gap, the scale row with the two boxes, and a 2-pixel bottom margin. The fixed spacers
  // leave room for the labels that OnPaint draws to the left of each field.
  auto* root = new TWSizer(true);
  root->AddObject(display, true);
  root->AddSpacer(4);
  auto* first = new TWSizer(false);
  first->AddSpacer(175);
  first->AddObject(brightnessField);
  first->AddSpacer(170);
  first->AddObject(positionField);
  first->AddGap();
  root->AddSizer(first);
  root->AddSpacer(5);
  auto* second = new TWSizer(false);
  second->AddSpacer(175);
  second->AddObject(scaleField);
  second->AddSpacer(47);
  auto* boxes = new TWSizer(false);
  boxes->AddGap();
  boxes->AddObject(guidesBox);
  boxes->AddSpacer(35);
  boxes->AddObject(showBackgroundBox);
  second->AddSizer(boxes);
  second->AddGap();
  root->AddSizer(second);
  root->AddSpacer(2);
  SetSizer(root);
  // The layout runs now so the display already has its size when the buffers are made from it.
  sizer->Layout(GetClientSize());

  ResizeBuffers();
  // A null flare renders the window's own document into `bitmap`.
  RenderFlareBitmap(this, &bitmap, nullptr, true);
  InvalidateRect(hwnd, nullptr, TRUE);
}

LVPreviewWindow::~LVPreviewWindow() {
  // Stops the timer first, so no tick renders while the window is being torn down.
  animationTimer.Stop();
  // A render that a fault cut short may have left an element of this
  // document as the renderer's trigger overlay; the renderer outlives it.
  if (editor && editor->renderer) editor->renderer->previewElement = nullptr;
}

// The bitmap matches the display exactly, while the byte buffer is at least 200 pixels a side at 4
// bytes a pixel. A 480 x 253 display gives 485,760 bytes; a 150 x 100 display gives 200 x 200 x 4
// = 160,000.
void LVPreviewWindow::ResizeBuffers() {
  const TWSize size = display->GetClientSize();
  CreateSolidBitmap(bitmap, size.width, size.height);
  pixels.assign(size_t(std::max(kLeastBufferSide, size.width)) * size_t(std::max(kLeastBufferSide, size.height)) * 4,
                0);
}

uint8_t* LVPreviewWindow::RenderBuffer(int32_t width, int32_t height) {
  // A negative width or height counts as zero, so the size can never wrap.
  const size_t bytes = size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4;
  // A picture larger than the display (a caller's own bitmap) grows the
  // buffer rather than running past it.
  if (pixels.size() < bytes) pixels.resize(bytes);
  // Only the bytes this render needs are zeroed, not the whole buffer.
  std::fill(pixels.begin(), pixels.begin() + ptrdiff_t(bytes), uint8_t(0));
  return pixels.data();
}

// Paints the panel's ground and a 47-pixel strip along the bottom, which holds the labels of the
// fields placed there by the sizer and a divider line under each first-row label.
void LVPreviewWindow::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width, h = size.height;
  painter.SetFillColor({35, 35, 35, 255});
  painter.FillRect(0, 0, w, h);
  painter.SetFillColor({30, 31, 34, 255});
  painter.FillRect(0, h - 46, w, 47);
  painter.SetFont("Verdana", 10, 0);
  painter.SetTextColor({255, 255, 255, 255});
  painter.DrawText("Preview Brightness", 26, h - 41, 0, 0, 0);
  painter.DrawText("Preview Scale", 26, h - 18, 0, 0, 0);
  painter.DrawText("Preview Position", 262, h - 41, 0, 0, 0);
  painter.SetOutlineColor({92, 93, 96, 255});
  painter.DrawLine(24, h - 24, 234, h - 24);
  painter.DrawLine(260, h - 24, 470, h - 24);
}

void LVPreviewWindow::OnSize() {
  if (!display) return;  // the first layout, during construction
  ResizeBuffers();
  RenderFlareBitmap(this, &bitmap, nullptr, true);
  // The children are redrawn at once, so the resized display shows the new render without waiting.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void LVPreviewWindow::ShowPicture() {
  // Redraws the display alone, synchronously, without erasing the rest of the panel.
  RedrawWindow(display->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void LVPreviewWindow::Refresh() {
  RenderFlareBitmap(this, &bitmap, nullptr, true);
  ShowPicture();
}

void LVPreviewWindow::MoveLight() {
  POINT p{};
  GetCursorPos(&p);
  // The pointer is taken in the panel's coordinates but divided by the display's size. For
  // example, (240, 126) over a 480 x 253 display gives lightX 50 and lightY about 49.8.
  ScreenToClient(hwnd, &p);
  const TWSize size = display->GetClientSize();
  // A display with no area would divide by zero, so the light stays where it is.
  if (size.width < 1 || size.height < 1) return;
  // Not held inside: the light may leave the picture.
  lightX = float(p.x) / float(size.width) * 100.0f;
  lightY = float(p.y) / float(size.height) * 100.0f;
  Refresh();
  // The position field shows lightX and lightY through pointers, so it is repainted to show the
  // new values.
  RedrawWindow(positionField->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Both times are reset so the next drag's clock starts from zero.
void LVPreviewWindow::StopClock() {
  animationTimer.Stop();
  animationLast = animationTime = 0;
}

void LVPreviewWindow::OnDisplayMouse(TWObject* owner, int code) {
  auto* self = static_cast<LVPreviewWindow*>(owner);
  HWND held = self->display->hwnd;
  switch (code) {
    case kTWLeftDown:
    case kTWLeftDoubleClick:
      // A double-click can arrive while the capture is already held, and then it is not taken
      // again.
      if (GetCapture() != held) SetCapture(held);
      // The clock is reset and the timer started before the first move, so the light jumps to the
      // pointer on the press itself.
      self->animationLast = self->animationTime = 0;
      self->animationTimer.Start(kAnimationTickMs, false);
      self->MoveLight();
      return;
    case kTWLeftUp:
      // A release without the capture belongs to no drag here.
      if (GetCapture() != held) return;
      // The clock stops first, so the capture's loss that follows finds no
      // drag to end.
      self->StopClock();
      ReleaseCapture();
      // The editor hears of the drag once, at its end, not on every move.
      if (self->editor) self->editor->NotifyChanged(true, false);
      return;
    case kTWMouseMove:
      // A move counts only while this display holds the mouse, that is, during a drag.
      if (GetCapture() == held) self->MoveLight();
      return;
    default:
      return;
  }
}

void LVPreviewWindow::OnTimer(int userId) {
  // With the animation preference off, ticks render nothing, though the timer keeps running until
  // the drag ends.
  if (userId != animationTimer.userId || !PrefShowAnimation) return;
  const double now = WallClockMs();
  // The first tick after a start has no previous time and adds nothing. Later ticks add the real
  // gap: ticks at 1000 and 1031 ms add 31 to the clock.
  const double elapsed = animationLast != 0 ? now - animationLast : 0;
  animationLast = now;
  if (elapsed > 0) animationTime += elapsed;
  Refresh();
}

void LVPreviewWindow::OnCaptureChanged() {
  if (!animationTimer.running) return;  // no drag in progress
  StopClock();
  // A drag cut short notifies the editor as a normal release would.
  if (editor) editor->NotifyChanged(true, false);
}

void LVPreviewWindow::OnShowBackgroundClick(TWObject* owner, int code) {
  auto* self = static_cast<LVPreviewWindow*>(owner);
  // Responds only to a press while the box is greyed (nonzero), and only when there is an editor
  // to own the message.
  if (code != kTWLeftDown || !self->showBackgroundDisabled || !self->editor) return;
  Tell(self->editor, "Show BG", "To use the Show BG feature, please choose a BG layer from within the plug-in.");
}
