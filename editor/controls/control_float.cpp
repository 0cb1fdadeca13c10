/*
 * Links value fields to the editor window's Tab walk. Each tab-stop field is appended to the
 * editor's `valueFields` in construction order. BeginEdit and CommitEdit switch the editor's
 * shortcuts to text entry and back while the entry is shown.
 */
#include "editor/controls/control_float.h"

#include <algorithm>

#include "editor/windows/dadova_interface.h"

LVValueEntry::LVValueEntry(LVControlFloat* owner) : TWTextControl(owner, {2, 2}, {36, 14}, ""), field(owner) {}

void LVValueEntry::OnKillFocus() { field->CommitEdit(true); }

LVControlFloat::LVControlFloat(TWObject* parent, DadovaInterface* editorWindow, bool tabStop, TWPoint position,
                               float* edited, uint8_t* disabledMaskByte, uint8_t greyingBits)
    : TWPanel(parent, position, {40, 18}),
      editor(editorWindow),
      value(edited),
      disabledMask(disabledMaskByte),
      maskBits(greyingBits),
      entry(new LVValueEntry(this)) {
  entry->Show(false);
  // The entry accepts at most 20 characters.
  SendMessageW(entry->hwnd, EM_LIMITTEXT, 20, 0);
  SetMinSize({10, 18});
  if (tabStop && editor) editor->valueFields.push_back(this);
}

LVControlFloat::~LVControlFloat() {
  if (!editor) return;
  auto& fields = editor->valueFields;
  const auto place = std::find(fields.begin(), fields.end(), this);
  if (place == fields.end()) return;
  // The Tab position keeps pointing at the same field, or before the gap.
  const int removed = int(place - fields.begin());
  fields.erase(place);
  // Example: with fields A, B, C and the index on C (2), removing B (1) moves the index to 1, so
  // it still points at C.
  if (editor->valueFieldIndex >= removed) --editor->valueFieldIndex;
}

bool LVControlFloat::IsEditing() const { return entry->shown; }

void LVControlFloat::BeginEdit() {
  if (editor) {
    auto& fields = editor->valueFields;
    auto found = std::find(fields.begin(), fields.end(), this);
    // Opening a field moves the Tab position to it, so the next Tab starts from this field.
    if (found != fields.end()) editor->valueFieldIndex = int(found - fields.begin());
  }
  entry->Show(true);
  SendMessageW(entry->hwnd, EM_SETSEL, 0, -1);
  entry->SetFocus();
  if (editor) editor->BuildShortcuts(true);
}

void LVControlFloat::CommitEdit(bool apply) {
  if (!IsEditing()) return;
  entry->Show(false);
  if (editor) editor->BuildShortcuts(false);
}
