/*
 * Runs in-place text editing for the editor. LVTextControl is the Edit control, and it sends
 * Enter, Escape and focus loss back to its parent, which is either an LVText label or an
 * LVControlFloat field. LVText shows a name held in a caller's byte buffer. A press opens an entry
 * over it (BeginEdit). EndEdit then writes the typed name back, refits the label and rebuilds the
 * editor's shortcuts.
 */
#include "editor/2_controls/text_entry.h"

#include <algorithm>
#include <cstring>

#include "editor/1_core/color_math.h"
#include "editor/1_core/label_text.h"
#include "editor/2_controls/control_base.h"
#include "editor/2_controls/control_float.h"
#include "editor/2_controls/control_owner.h"
#include "engine/flare_document.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/utilities.h"

namespace {

constexpr int kRenameCharacters = 62;
constexpr TWSize kEditingSize{110, 18};
constexpr int kLabelHeight = 20;
constexpr int kLeastLabelWidth = 40;

void SetLabelFont(TWPainter& painter) { painter.SetFont("Arial", 13, kTWBold); }

}  // namespace

// --- LVTextControl

bool LVTextControl::OnChar(int character) {
  // The colour dialog's hex entry takes digits and A to F, not the letters
  // after them.
  if (hexOnly) return !HexEntryRefuses(character);
  // Every key other than Enter and Escape passes to the control as typed. These two end the entry
  // and are consumed by returning false.
  if (character != kKeyCharEnter && character != kKeyCharEscape) return true;
  const bool apply = character == kKeyCharEnter;
  // The parent's type decides which end runs. A parent of neither kind gets Enter and Escape like
  // any other key.
  if (auto* label = dynamic_cast<LVText*>(parent)) {
    label->EndEdit(apply);
    return false;
  }
  if (auto* field = dynamic_cast<LVControlFloat*>(parent)) {
    field->CommitEdit(apply);
    return false;
  }
  return true;
}

// Losing the focus always applies the typed text and never discards it.
void LVTextControl::OnKillFocus() {
  if (auto* label = dynamic_cast<LVText*>(parent))
    label->EndEdit(true);
  else if (auto* field = dynamic_cast<LVControlFloat*>(parent))
    field->CommitEdit(true);
}

std::u16string LVTextControl::TypedText() {
  const int length = GetWindowTextLengthW(hwnd);
  // One unit more than the length leaves room for the terminator GetWindowTextW writes. Only the
  // units it reports as read are kept, so the terminator is dropped.
  std::wstring wide(size_t(std::max(length, 0)) + 1, L'\0');
  const int read = GetWindowTextW(hwnd, wide.data(), int(wide.size()));
  return std::u16string(wide.begin(), wide.begin() + std::max(read, 0));
}

void LVTextControl::SelectAll() { SendMessageW(hwnd, EM_SETSEL, 0, -1); }

void LVTextControl::LimitText(int characters) { SendMessageW(hwnd, EM_LIMITTEXT, WPARAM(characters), 0); }

// --- LVText

LVText::LVText(TWObject* parent, LVParent* background, LVControlOwner* editorWindow, TWPoint position,
               char* nameBuffer, int widest)
    : TWPanel(parent, position, {kLeastLabelWidth, kLabelHeight}),
      maxWidth(widest),
      backgroundParent(background),
      editor(editorWindow),
      text(nameBuffer) {
  FitToText();
}

void LVText::FitToText() {
  if (!text) return;
  TWPainter painter(this, TWPainter::MeasureOnly{});
  SetLabelFont(painter);
  const int measured = painter.MeasureText(text, {0, 0}).width;
  // The width is clamped between 40 and maxWidth. A name measuring 25 pixels gets 40, and one
  // measuring 300 with maxWidth 150 gets 150.
  SetClientSize({std::min(std::max(measured, kLeastLabelWidth), maxWidth), kLabelHeight});
}

void LVText::BeginEdit() {
  if (!text) return;
  // The label grows to 110 by 18 for typing, so the entry placed at 2,2 is 106 pixels wide.
  SetClientSize(kEditingSize);
  CloseEntry();
  const TWSize size = GetClientSize();
  entry = new LVTextControl(this, {2, 2}, {size.width - 4, size.height}, std::string(text));
  entry->LimitText(kRenameCharacters);
  entry->SelectAll();
  // An entry open elsewhere loses the focus here and ends its own typing
  // before the shortcuts change.
  entry->SetFocus();
  // Shortcuts are rebuilt for typing here and rebuilt back in EndEdit.
  if (editor) editor->BuildShortcuts(true);
  if (parent) InvalidateRect(parent->hwnd, nullptr, TRUE);
}

void LVText::CloseEntry() {
  // Forgotten before it goes, so the focus it loses on the way out ends
  // nothing a second time.
  LVTextControl* closing = entry;
  entry = nullptr;
  delete closing;
}

void LVText::EndEdit(bool apply) {
  if (!entry) return;
  const bool applying = apply && text;
  std::string name;
  // The text is read before CloseEntry deletes the entry.
  if (applying) name = NameFromTyped(entry->TypedText());
  CloseEntry();
  if (applying) {
    // The whole buffer is zeroed and at most kNameBytes - 1 bytes are copied, so the name always
    // stays terminated.
    std::memset(text, 0, kNameBytes);
    std::memcpy(text, name.data(), std::min(name.size(), kNameBytes - 1));
    FitToText();
    if (editor) editor->NotifyChanged(true, true);
  }
  if (editor) editor->BuildShortcuts(false);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void LVText::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  // While typing, only the black, rimmed box behind the entry is painted, and the label text is
  // left to the entry.
  if (entry) {
    painter.SetFillColor({0, 0, 0, 255});
    painter.FillRect(0, 0, size.width, size.height);
    painter.SetOutlineColor(ColorFromWord(0xFFA0F0FC));
    painter.DrawRect(0, 0, size.width - 1, size.height - 1);
    return;
  }
  SetLabelFont(painter);
  painter.SetTextColor(ColorFromWord(0xFFD8D8D8));
  if (backgroundParent) backgroundParent->PaintChildBackground(painter, {0, 0}, size);
  if (text) painter.DrawText(text, 0, 2, 0, 0, 0);
}

void LVText::OnMouse(int code) {
  switch (code) {
    case kTWMouseEnter:
      SetCursorKind(kTWCursorIBeam);
      break;
    case kTWMouseLeave:
      SetCursorKind(0);
      break;
    case kTWLeftDown:
      // A press on a label already being edited opens nothing new.
      if (!entry) BeginEdit();
      break;
    default:
      break;
  }
}
