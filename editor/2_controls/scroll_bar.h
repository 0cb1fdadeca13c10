// The editor's scroll bar: a 17-pixel strip at the right of a viewport with
// a draggable thumb, moving a tall content panel (a sibling in the
// viewport) with smooth steps every 10 ms. The arithmetic is in
// editor/1_core/scroll_math.h.
#pragma once

#include "editor/1_core/scroll_math.h"
#include "wintk/timer.h"
#include "wintk/tw_object.h"

constexpr int32_t kScrollBarWidth = 17;

class LVScrollBar : public TWPanel {
 public:
  // In `viewport` at `position`, as tall as the viewport's client area; the
  // owner keeps it at the viewport's right edge.
  LVScrollBar(TWObject* viewport, TWObject* scrolled, TWPoint position);
  ~LVScrollBar() override;

  // Adds `pixels` to the distance still to go (positive moves the content
  // towards its top) and steps at once unless steps are already running.
  void ScrollBy(int pixels);
  void ScrollStep();
  // ensureVisible false: `y` is a thumb position in bar coordinates;
  // true: `y` is a content coordinate to bring into view.
  void ScrollTo(int y, bool ensureVisible);
  // The thumb for the current sizes (also kept in the fields at each paint).
  void UpdateGeometry();
  // Puts the content back in range for the bar's height: at the top when it
  // fits, else with no gap below it.
  void KeepContentInRange();

  void OnMouse(int code) override;
  void OnTimer(int timerId) override;
  // The content goes back in range before the paint, not inside it: an
  // invalidation made while painting is cancelled when the paint ends, and
  // the thumb would stay where the old range put it.
  void OnBeforePaint() override;
  void OnPaint() override;
  // The viewport was resized (the bar is as tall as it): content scrolled
  // to its end would otherwise leave an empty band and hide its top.
  void OnSize() override;

  int trackLength = 0;
  int thumbTop = 0;
  int thumbLength = 0;
  int dragOffset = 0;
  bool dragging = false;
  bool hoverThumb = false;
  int pending = 0;
  TWTimer smoothTimer{this, 2};
  TWObject* content;

 private:
  int ViewHeight() { return GetClientSize().height; }
  int PointerY();
  void MoveContent(int offset);
  void Redraw();
  void UpdateHover();
};
