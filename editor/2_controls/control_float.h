// Value fields: a number shown as text that the user drags left and right
// (or up and down) to change, or clicks to type a new value; and a point's
// two such numbers with an optional link switch. The rules (formats, drag
// steps, ranges, what a typed text may become) are in value_rules.h.
#pragma once

#include <cstdint>
#include <string>

#include "editor/2_controls/control_base.h"

class LVControlOwner;
class LVCheckBox;
class LVParent;
class LVTextControl;

class LVControlFloat : public LVControl {
 public:
  // With `tabStop` the field enters the editor's value-field list (Tab
  // order). The value is held in [min, max] when min < max. Greyed while the
  // mask byte has any of `greyingBits` set.
  LVControlFloat(TWObject* parent, LVControlOwner* editorWindow, LVParent* background, bool tabStop,
                 TWPoint position, float* edited, float minimum, float maximum, int32_t valueUnit,
                 uint8_t* disabledMaskByte, uint8_t greyingBits);
  // Leaves the editor's value-field list.
  ~LVControlFloat() override;

  bool IsGreyed() const { return disabledMask && (*disabledMask & maskBits); }
  bool IsEditing() const;
  // The number part, and with `withSuffix` the unit's suffix after it.
  std::string FormatValue(bool withSuffix) const;
  // Opens the entry for typing and switches the editor to the text-entry
  // shortcuts.
  void BeginEdit();
  // Closes the entry (applying the typed number when `apply`) and switches
  // the editor back to the normal shortcuts.
  void CommitEdit(bool apply);

  void OnPaint() override;
  // The field always fits its text: sized before each paint, never in it.
  void OnBeforePaint() override;
  void FitToText();
  void OnMouse(int code) override;
  void OnDestroy() override;

  LVParent* backgroundParent;
  LVControlOwner* editor;
  float* value;
  float minValue;
  float maxValue;
  int32_t unit;
  uint8_t* disabledMask;
  uint8_t maskBits;
  LVTextControl* entry;
  bool dragging = false;
  bool dragged = false;
  TWPoint lastCursor;

 private:
  void DragTo(TWPoint pointer);
  void Release(TWPoint clientPointer);
};

// A point: x and y fields side by side, and with a link switch y follows x
// (and is greyed) while the link is on.
class LVControlFloat2 : public LVControl {
 public:
  LVControlFloat2(TWObject* parent, LVControlOwner* editorWindow, bool tabStop, TWPoint position, float* xValue,
                  float* yValue, float minimum, float maximum, int32_t valueUnit, uint8_t* disabledMaskByte,
                  int32_t* linkedFlag);

  void OnPaint() override;

  LVParent* backgroundParent = nullptr;
  uint8_t* disabledMask;
  int32_t* linked;
  float* x;
  float* y;
  LVControlFloat* xField = nullptr;
  LVControlFloat* yField = nullptr;
  LVCheckBox* linkBox = nullptr;

 private:
  // The mask byte's link bit and y follow the link switch.
  void FollowLink();
  int FieldWidth(LVControlFloat* field);
};
