// The three small bases of the editor's panels and controls.
//
// LVControl is the base of every value control: a change handler the owning
// panel sets to hear of edits while they happen. LVParent and LVScroll are
// one-operation interfaces a panel implements beside its TWPanel base: paint
// its background under a child (so buttons, labels and value fields blend
// into rows whose background they do not know), and take the mouse wheel.
#pragma once

#include "wintk/tw_object.h"

class TWPainter;
class LVControl;

// Called when the user changes a control's value: the handler data, the
// cookie (usually the parameter row) and the control.
typedef void (*LVChangeHandler)(void* handlerData, int handlerCookie, LVControl* control);

class LVControl : public TWPanel {
 public:
  using TWPanel::TWPanel;

  // Calls the change handler when both it and its data are set.
  void ReportChange() {
    if (changeHandler && handlerData) changeHandler(handlerData, handlerCookie, this);
  }

  LVChangeHandler changeHandler = nullptr;
  void* handlerData = nullptr;
  int handlerCookie = 0;
};

class LVParent {
 public:
  virtual ~LVParent() = default;
  // Paints into the child's painter what this panel's background looks like
  // under the child at `childPosition` (this panel's client coordinates).
  virtual void PaintChildBackground(TWPainter& childPainter, TWPoint childPosition, TWSize childSize) = 0;
};

class LVScroll {
 public:
  virtual ~LVScroll() = default;
  // A wheel value from the editor's key hook (420 a notch).
  virtual void OnWheel(int delta) = 0;
};

// A GDI+ colour word (alpha in the top byte, then red, green, blue) as a
// TWColor.
inline TWColor ColorFromWord(uint32_t argb) {
  return {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
}
