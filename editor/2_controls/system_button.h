// The text push button of the editor's button row and of its dialogs. It
// acts on nothing itself: the creator sets the click callback (mouseHandler,
// handlerOwner, id) and reacts to the mouse codes it reports.
#pragma once

#include <string>

#include "wintk/tw_object.h"

class LVSystemButton : public TWPanel {
 public:
  // A label longer than 63 bytes is cut at a character boundary.
  LVSystemButton(TWObject* parent, TWPoint position, TWSize size, const std::string& text);

  void SetLabel(const std::string& text);
  void OnPaint() override;
  void OnMouse(int code) override;

  bool hover = false;
  std::string label;
};
