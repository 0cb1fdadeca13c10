// A colour swatch that opens a colour picker when pressed: the editor's own
// colour dialog, or the host's ("PF AE App Suite", reached through the host
// record the editor keeps) when the preference to use it is on.
#pragma once

#include <cstdint>

#include "editor/2_controls/control_base.h"

class LVControlOwner;

class LVColorPicker : public LVControl {
 public:
  // `packed`: red in the low byte, then green, then blue. While the mask
  // byte is not 0 the swatch is drawn struck through.
  LVColorPicker(TWObject* parent, TWPoint position, TWSize size, int32_t* packed, uint8_t* disabledMaskByte,
                LVControlOwner* editorWindow);

  // Asks the host's picker for a colour starting from the current one.
  // Only a success is a pick; the host's cancel (517) and any other answer
  // leave the colour as it was and tell the owner through `cancelled`.
  void PickWithHost();
  // Runs the editor's colour dialog on the colour, which it edits in place
  // (and puts back itself on CANCEL).
  void PickWithDialog();

  void OnPaint() override;
  void OnMouse(int code) override;

  int32_t* color;
  uint8_t* disabledMask;
  bool hover = false;
  int cancelled = 0;
  LVControlOwner* editor;
};
