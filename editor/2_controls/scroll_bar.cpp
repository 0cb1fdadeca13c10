/*
 * Scrolls a content panel by setting its y position to minus the scroll offset. The thumb comes
 * from ComputeScrollThumb before use. Wheel input goes through ScrollBy, which gathers a pending
 * distance that each 10 ms tick spends through ScrollStepOnce until none is left. Thumb presses
 * and drags go through ScrollTo with a thumb position, which OffsetForThumb turns into an offset.
 * Before each paint and after each resize, the content is put back in range.
 */
#include "editor/2_controls/scroll_bar.h"

#include "editor/2_controls/control_base.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"

namespace {

constexpr int kSmoothStepMs = 10;

}  // namespace

LVScrollBar::LVScrollBar(TWObject* viewport, TWObject* scrolled, TWPoint position)
    : TWPanel(viewport, position, {kScrollBarWidth, viewport->GetClientSize().height}), content(scrolled) {}

// Stopped here so no tick reaches a destroyed bar.
LVScrollBar::~LVScrollBar() { smoothTimer.Stop(); }

void LVScrollBar::UpdateGeometry() {
  const ScrollThumb thumb =
      ComputeScrollThumb(ViewHeight(), content->GetClientSize().height, content->GetPosition().y);
  trackLength = thumb.trackLength;
  thumbTop = thumb.thumbTop;
  thumbLength = thumb.thumbLength;
}

void LVScrollBar::KeepContentInRange() {
  const int h = ViewHeight();
  const int contentHeight = content->GetClientSize().height;
  const TWPoint at = content->GetPosition();
  int y = at.y;
  // Example: view 300, content 500 at y -250 gives 250 < 300, so y becomes -200 with no gap below;
  // content 200 tall goes to y 0.
  if (contentHeight <= h)
    y = 0;
  else if (y + contentHeight < h)
    y = h - contentHeight;
  if (y == at.y) return;
  content->SetPosition({0, y});
  // The bar is repainted only when the position really changed.
  InvalidateRect(hwnd, nullptr, FALSE);
}

void LVScrollBar::OnSize() { KeepContentInRange(); }

void LVScrollBar::ScrollBy(int pixels) {
  pending += pixels;
  // While ticks are running, new distance only adds to pending; the first step of a new scroll
  // happens at once.
  if (smoothTimer.running) return;
  ScrollStep();
  smoothTimer.Start(kSmoothStepMs, false);
}

void LVScrollBar::ScrollStep() {
  TWPoint at = content->GetPosition();
  // at.y and pending go to ScrollStepOnce; OnTimer stops stepping once pending is 0.
  ScrollStepOnce(at.y, pending, ViewHeight(), content->GetClientSize().height);
  content->SetPosition(at);
  Redraw();
}

void LVScrollBar::OnTimer(int) {
  ScrollStep();
  if (pending == 0) smoothTimer.Stop();
}

void LVScrollBar::MoveContent(int offset) {
  // The offset is the distance scrolled, so the content's y is its negative; x is kept.
  content->SetPosition({content->GetPosition().x, -offset});
  UpdateWindow(content->hwnd);
}

void LVScrollBar::ScrollTo(int y, bool ensureVisible) {
  const int h = ViewHeight();
  const int contentHeight = content->GetClientSize().height;
  const int current = -content->GetPosition().y;
  if (ensureVisible) {
    const int top = OffsetShowing(y, current, h, contentHeight);
    // Nothing moves when the target is already in view.
    if (top == current) return;
    MoveContent(top);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    return;
  }
  UpdateGeometry();
  // Built from the fields UpdateGeometry has just refreshed.
  const ScrollThumb thumb{trackLength, thumbTop, thumbLength};
  MoveContent(OffsetForThumb(y, thumb, h, contentHeight, current));
  Redraw();
}

void LVScrollBar::Redraw() {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  UpdateWindow(hwnd);
}

int LVScrollBar::PointerY() {
  POINT pointer{};
  GetCursorPos(&pointer);
  ScreenToClient(hwnd, &pointer);
  return pointer.y;
}

void LVScrollBar::UpdateHover() {
  const int y = PointerY();
  // During a drag the thumb stays lit even when the pointer leaves its span.
  const bool over = dragging || (y >= thumbTop && y <= thumbTop + thumbLength);
  if (over == hoverThumb) return;
  hoverThumb = over;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void LVScrollBar::OnMouse(int code) {
  switch (code) {
    case kTWLeftDown:
    case kTWLeftDoubleClick: {
      // No thumb means the content fits, so there is nothing to drag.
      if (thumbLength == 0) return;
      SetCapture(hwnd);
      dragging = true;
      const int y = PointerY();
      // dragOffset is subtracted from every later pointer y, so the thumb keeps its place relative
      // to the grab point.
      dragOffset = ThumbGrabOffset(y, {trackLength, thumbTop, thumbLength});
      ScrollTo(y - dragOffset, false);
      return;
    }
    case kTWMouseMove:
      if (dragging) ScrollTo(PointerY() - dragOffset, false);
      UpdateHover();
      return;
    case kTWLeftUp:
      if (!dragging) return;
      if (GetCapture() == hwnd) ReleaseCapture();
      dragging = false;
      return;
    case kTWMouseLeave:
      hoverThumb = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      return;
    default:
      return;
  }
}

void LVScrollBar::OnBeforePaint() {
  KeepContentInRange();
}

void LVScrollBar::OnPaint() {
  UpdateGeometry();
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width;
  painter.SetFillColor(ColorFromWord(0xFF141414));
  painter.FillRect(0, 0, w, size.height);
  // Without a thumb only the track is drawn.
  if (thumbLength <= 0) return;
  painter.SetOutlineColor(ColorFromWord(0xFF25262A));
  painter.DrawLine(1, thumbTop, w - 1, thumbTop);
  painter.SetFillColor(hoverThumb ? TWColor{46, 48, 51, 255} : TWColor{37, 38, 42, 255});
  painter.FillRect(1, thumbTop + 1, w - 1, thumbLength - 2);
  painter.SetOutlineColor(ColorFromWord(0xFF505050));
  const int c = thumbTop + thumbLength / 2;
  // Four grip lines around the thumb's middle; example: thumb at 40, 60 long, gives lines at 67,
  // 69, 71 and 73.
  for (int dy : {-3, -1, 1, 3}) painter.DrawLine(5, c + dy, w - 6, c + dy);
  painter.SetOutlineColor(ColorFromWord(0xFF25262A));
  painter.DrawLine(1, thumbTop + thumbLength - 1, w - 1, thumbTop + thumbLength - 1);
}
