// A value field: a number the user types into (and later drags). For now it
// holds what the editor window's Tab walk needs: its place in the editor's
// value-field list, the greyed rule and the text entry it opens; showing and
// committing the value come with the value controls.
#pragma once

#include <cstdint>

#include "wintk/text_control.h"

class DadovaInterface;
class LVControlFloat;

// The text entry of a value field: losing the focus ends the typing.
class LVValueEntry : public TWTextControl {
 public:
  LVValueEntry(LVControlFloat* owner);
  void OnKillFocus() override;

  LVControlFloat* field;
};

class LVControlFloat : public TWPanel {
 public:
  // With `tabStop` the field enters the editor's value-field list (Tab order).
  LVControlFloat(TWObject* parent, DadovaInterface* editorWindow, bool tabStop, TWPoint position, float* edited,
                 uint8_t* disabledMaskByte, uint8_t greyingBits);
  // Leaves the editor's value-field list.
  ~LVControlFloat() override;

  // Greyed while it has a mask byte with any of its bits set.
  bool IsGreyed() const { return disabledMask && (*disabledMask & maskBits); }
  bool IsEditing() const;
  // Opens the entry for typing and switches the editor to the text-entry
  // shortcuts.
  void BeginEdit();
  // Closes the entry and switches the editor back to the normal shortcuts.
  void CommitEdit(bool apply);

  DadovaInterface* editor;
  float* value;
  uint8_t* disabledMask;
  uint8_t maskBits;
  LVValueEntry* entry;
};
