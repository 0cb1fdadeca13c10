// The two choice controls: a combo box that offers a "|"-separated list in
// a popup menu, and a labelled check box. Each edits an int that lives
// elsewhere (a parameter's value block, a setting) through a pointer. A
// stored value from a file may be anything: an index outside the list reads
// as the first item, and any check state but 0 reads as on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/2_controls/control_base.h"

class LVControlOwner;

class LVComboBox : public LVControl {
 public:
  // An index outside the list is set to 0. Greyed while the mask byte is
  // not 0.
  LVComboBox(TWObject* parent, LVControlOwner* editorWindow, TWPoint position, TWSize size,
             const std::string& choices, int32_t* chosen, uint8_t* disabledMaskByte);

  bool IsGreyed() const { return disabledMask && *disabledMask != 0; }
  void OnPaint() override;
  void OnMouse(int code) override;

  int32_t* index;
  uint8_t* disabledMask;
  bool hover = false;
  std::vector<std::string> items;
  LVControlOwner* editor;

 private:
  void ChooseFromMenu();
};

class LVCheckBox : public LVControl {
 public:
  // Greyed while bit 0 of the mask byte is set.
  LVCheckBox(TWObject* parent, TWPoint position, TWSize size, int32_t* state, uint8_t* disabledMaskByte,
             const std::string& text, LVControlOwner* editorWindow);

  bool IsGreyed() const { return disabledMask && (*disabledMask & 1); }
  void OnPaint() override;
  void OnMouse(int code) override;

  int32_t* value;
  uint8_t* disabledMask;
  bool hover = false;
  std::string label;
  LVControlOwner* editor;
};
