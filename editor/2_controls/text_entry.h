// The editor's text entry and the label that renames in place.
//
// LVTextControl is the Edit control of a renaming label (LVText) and of a
// value field (LVControlFloat): Enter applies, Escape discards, and losing
// the focus (a click elsewhere, Tab to the next field, the window closing)
// applies, each ending the entry once. In the colour dialog it refuses the
// letters after F. Other parents get every key as typed.
#pragma once

#include <string>

#include "wintk/text_control.h"

class LVControlOwner;
class LVParent;

constexpr int kKeyCharEnter = 13;
constexpr int kKeyCharEscape = 27;

class LVTextControl : public TWTextControl {
 public:
  using TWTextControl::TWTextControl;
  bool OnChar(int character) override;
  void OnKillFocus() override;
  // The entry's text as UTF-16 units (as typed or pasted, unchecked).
  std::u16string TypedText();
  void SelectAll();
  void LimitText(int characters);

  // Set by the colour dialog for its hex entry.
  bool hexOnly = false;
};

// A name of the flare document shown as a label, renamed in place by a
// click. `text` is the name's 64-byte buffer; without one the label shows
// nothing and cannot be renamed.
class LVText : public TWPanel {
 public:
  LVText(TWObject* parent, LVParent* background, LVControlOwner* editorWindow, TWPoint position, char* nameBuffer,
         int widest);

  // Fits the label to its text: 40 pixels at least, `maxWidth` at most.
  void FitToText();
  void BeginEdit();
  // Applies the typed name (cut to whole characters within 63 bytes) when
  // `apply`, then closes the entry.
  void EndEdit(bool apply);
  bool IsEditing() const { return entry != nullptr; }

  void OnPaint() override;
  void OnMouse(int code) override;
  void OnDestroy() override { entry = nullptr; }

  int maxWidth;
  LVParent* backgroundParent;
  LVControlOwner* editor;
  LVTextControl* entry = nullptr;
  char* text;

 private:
  void CloseEntry();
};
