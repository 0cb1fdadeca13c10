// The editor's own colour chooser, "Color": a saturation/value field, a hue
// strip, red, green and blue value fields, a hex entry and swatches of the
// new and the first colour. Every change is written into the caller's
// colour word at once and the preview renders again, so the flare changes
// while the user chooses; CANCEL puts the first colour back.
#pragma once

#include <cstdint>
#include <string>

#include "editor/2_controls/control_base.h"
#include "wintk/bitmap.h"
#include "wintk/timer.h"
#include "wintk/tw_object.h"

class LVControlOwner;
class LVControlFloat;
class LVTextControl;

class LVColorDialog : public TWWindow, public LVParent {
 public:
  // `target`: the caller's packed colour (red in the low byte, then green,
  // then blue), rewritten with its top byte 0. `editorWindow` may be null
  // (nothing renders again then). RunModal answers 1 for OK and for the
  // close box, 0 for CANCEL and when the window went with its owner (the
  // reverse of the message boxes).
  LVColorDialog(TWObject* owner, LVControlOwner* editorWindow, int32_t* target);
  ~LVColorDialog() override;

  void OnPaint() override;
  void OnMouse(int code) override;
  // Every 25 ms: applies the value fields, the hex entry and the first
  // colour's swatch to the target.
  void OnTimer(int timerId) override;
  void OnDestroy() override;
  void PaintChildBackground(TWPainter& childPainter, TWPoint childPosition, TWSize childSize) override;

  // OK (id 1) and CANCEL (id 0), on the press.
  static void OnButton(TWObject* owner, int code);

  TWColor initialColour;
  int32_t* target;
  LVControlOwner* editor;
  LVTextControl* hexEntry = nullptr;
  LVControlFloat* redField = nullptr;
  LVControlFloat* greenField = nullptr;
  LVControlFloat* blueField = nullptr;
  float red = 0, green = 0, blue = 0;  // the working colour, 0 to 255
  float hue = 0, saturation = 0, value = 0;
  TWBitmap hueStrip;
  TWBitmap svField;
  TWTimer timer{this, 0};
  int dragMode = kDragHue;

  enum DragMode : int { kDragHue = 1, kDragField = 2 };

 private:
  void FillHueStrip();
  void FillField();
  void ShowHex(int32_t packed);
  // Renders the preview again and repaints the editor and this dialog.
  void ShowChange();
};
