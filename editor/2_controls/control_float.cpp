/*
 * Implements a numeric field the user drags or types into, and a point control made of two such
 * fields. A field shows its value as text with a dotted underline. Pressing captures the mouse,
 * and moving right or up adds DragStep per pixel. A release without movement opens the hidden text
 * entry, and CommitEdit parses, holds and stores what was typed. Tab-stop fields join the owner's
 * valueFields list: BeginEdit sets valueFieldIndex and the destructor keeps it aligned. The point
 * control gives its two fields one shared mask byte, greys y through bit 2 while linked, and
 * places y and the link box after x's measured width at each paint.
 */
#include "editor/2_controls/control_float.h"

#include <algorithm>
#include <cstdio>

#include "editor/1_core/value_rules.h"
#include "editor/2_controls/choice_controls.h"
#include "editor/2_controls/control_owner.h"
#include "editor/2_controls/text_entry.h"
#include "engine/flare_document.h"
#include "twsdk/ui/core/text_conversion.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/utilities.h"

namespace {

// The size while the entry (36 x 14 at 2,2) is open; otherwise FitToText keeps the height and
// takes the width from the text.
constexpr TWSize kFieldSize{40, 18};
constexpr int kEntryCharacters = 20;
constexpr TWColor kFieldFill{30, 31, 34, 255};
constexpr TWColor kFieldText{121, 174, 238, 255};
constexpr TWColor kGreyText{131, 132, 133, 255};
constexpr TWColor kPointText{160, 240, 252, 255};

// The same font is used to paint and to measure, so the fitted width and the underline match the
// drawn text.
void SetFieldFont(TWPainter& painter) { painter.SetFont("Verdana", 10, 0); }

// Fills the control's area as the background parent paints it, or plainly.
void PaintFieldBackground(TWObject* control, LVParent* background, TWPainter& painter) {
  const TWSize size = control->GetClientSize();
  if (background) {
    background->PaintChildBackground(painter, control->GetPosition(), size);
    return;
  }
  painter.SetFillColor(kFieldFill);
  painter.FillRect(0, 0, size.width, size.height);
}

// Invalidates with erase; a null object, such as a missing parent, is ignored.
void Redraw(TWObject* object) {
  if (object) InvalidateRect(object->hwnd, nullptr, TRUE);
}

// Screen coordinates, so the drag travel stays correct while the captured pointer is outside the
// field.
TWPoint CursorOnScreen() {
  POINT p{};
  GetCursorPos(&p);
  return {p.x, p.y};
}

}  // namespace

// --- LVControlFloat

LVControlFloat::LVControlFloat(TWObject* parent, LVControlOwner* editorWindow, LVParent* background, bool tabStop,
                               TWPoint position, float* edited, float minimum, float maximum, int32_t valueUnit,
                               uint8_t* disabledMaskByte, uint8_t greyingBits)
    : LVControl(parent, position, kFieldSize),
      backgroundParent(background),
      editor(editorWindow),
      value(edited),
      minValue(minimum),
      maxValue(maximum),
      unit(valueUnit),
      disabledMask(disabledMaskByte),
      maskBits(greyingBits),
      entry(new LVTextControl(this, {2, 2}, {36, 14}, "")) {
  // IsEditing is the entry's shown flag, so the field starts out not editing.
  entry->Show(false);
  entry->LimitText(kEntryCharacters);
  SetMinSize({10, 18});
  // Only tab-stop fields with an owner join the Tab list, in construction order.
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
  // Example: fields A, B, C with index 2 (C); removing B (removed 1) makes the index 1, still C.
  // Removing the open field moves the index to the one before, and an index of -1 stays -1.
  if (editor->valueFieldIndex >= removed) --editor->valueFieldIndex;
}

bool LVControlFloat::IsEditing() const { return entry->shown; }

std::string LVControlFloat::FormatValue(bool withSuffix) const {
  std::string shown = FormatFieldNumber(*value, unit);
  if (withSuffix) shown += FieldSuffix(unit);
  return shown;
}

void LVControlFloat::BeginEdit() {
  if (editor) {
    auto& fields = editor->valueFields;
    // Marks this field as the Tab position; a field without a tab stop leaves the index as it was.
    auto found = std::find(fields.begin(), fields.end(), this);
    if (found != fields.end()) editor->valueFieldIndex = int(found - fields.begin());
  }
  // The entry starts with the number without its suffix, all selected so typing replaces it.
  SetWindowTextW(entry->hwnd, twsdk::ui::to_utf16(FormatValue(false)).c_str());
  // Back to the fixed box, because FitToText does nothing while editing.
  SetClientSize(kFieldSize);
  entry->Show(true);
  entry->SelectAll();
  // A field whose entry was open loses the focus here and ends its own
  // typing before the shortcuts change.
  entry->SetFocus();
  if (editor) editor->BuildShortcuts(true);
  Redraw(parent);
}

void LVControlFloat::CommitEdit(bool apply) {
  // Runs before the editing check, so a second call (from the focus loss) still leaves the normal
  // shortcuts.
  if (editor) editor->BuildShortcuts(false);
  if (!IsEditing()) return;
  // Read before hiding: hiding moves the focus, whose loss comes back here
  // and finds the entry closed.
  const std::u16string units = entry->TypedText();
  const std::string typed = twsdk::ui::to_utf8(std::wstring(units.begin(), units.end()));
  entry->Show(false);
  if (apply) {
    const float before = *value;
    float typedValue = before;
    // Unparsable text keeps the old value; a parsed number goes through HoldFieldValue for range
    // and unit before it is stored.
    if (ParseTypedNumber(typed, &typedValue)) *value = HoldFieldValue(typedValue, minValue, maxValue, unit);
    // The owner hears only of a real change; an undo step is pushed only when the field has a mask
    // byte.
    if (*value != before && editor) editor->NotifyChanged(true, disabledMask != nullptr);
  }
  Redraw(parent);
}

// The entry is hidden when the field is destroyed.
void LVControlFloat::OnDestroy() { entry->Show(false); }

void LVControlFloat::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  PaintFieldBackground(this, backgroundParent, painter);
  // While typing, the field is a black box outlined in the field colour behind the entry, with no
  // text.
  if (IsEditing()) {
    painter.SetFillColor({0, 0, 0, 255});
    painter.FillRect(0, 0, size.width, size.height);
    painter.SetOutlineColor(kFieldText);
    painter.DrawRect(0, 0, size.width - 1, size.height - 1);
    return;
  }
  const TWColor color = IsGreyed() ? kGreyText : kFieldText;
  SetFieldFont(painter);
  painter.SetTextColor(color);
  painter.DrawText(FormatValue(true), 0, 2, 0, 0, 0);
  // The dotted underline spans the number alone.
  const int numberWidth = painter.MeasureText(FormatValue(false), {0, 0}).width;
  painter.SetFillColor(color);
  for (int x = 0; x < numberWidth; x += 2) painter.FillRect(x, 15, 1, 1);
}

void LVControlFloat::OnBeforePaint() { FitToText(); }

void LVControlFloat::FitToText() {
  if (IsEditing()) return;  // the entry's size while typing
  TWPainter measure(this, TWPainter::MeasureOnly{});
  SetFieldFont(measure);
  // The height stays at 18; only the width follows the text with its suffix.
  const TWSize fitted{measure.MeasureText(FormatValue(true), {0, 0}).width, kFieldSize.height};
  // An unchanged size returns early, so paints do not loop. The parent redraw clears what the old
  // width covered.
  if (GetClientSize() == fitted) return;
  SetClientSize(fitted);
  Redraw(this);
  Redraw(parent);
}

void LVControlFloat::OnMouse(int code) {
  // A greyed field takes no mouse input, and an entry still open when greying came is committed
  // with its typed value.
  if (IsGreyed()) {
    if (IsEditing()) CommitEdit(true);
    return;
  }
  switch (code) {
    case kTWMouseEnter:
      if (!IsEditing()) SetCursorKind(kTWCursorSizeWE);
      return;
    case kTWMouseLeave:
      SetCursorKind(0);
      return;
    case kTWLeftDown:
      if (IsEditing()) return;
      // dragged stays false until the pointer actually moves; the capture keeps move and release
      // messages coming outside the field.
      dragging = true;
      dragged = false;
      lastCursor = CursorOnScreen();
      SetCapture(hwnd);
      return;
    case kTWLeftUp: {
      if (!dragging) return;
      dragging = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      // The change handler hears of every release, whether or not the pointer moved.
      ReportChange();
      if (dragged) {
        // After a drag the owner refreshes everything once, and pushes one undo step when the
        // field has a mask byte, while each DragTo only re-renders the preview.
        if (editor) editor->NotifyChanged(true, disabledMask != nullptr);
        return;
      }
      POINT pointer{};
      GetCursorPos(&pointer);
      ScreenToClient(hwnd, &pointer);
      const TWSize size = GetClientSize();
      // A click opens the entry only when released inside the field; both edges count as inside.
      if (pointer.x >= 0 && pointer.x <= size.width && pointer.y >= 0 && pointer.y <= size.height) BeginEdit();
      return;
    }
    case kTWMouseMove:
      if (dragging) DragTo(CursorOnScreen());
      return;
    default:
      return;
  }
}

void LVControlFloat::DragTo(TWPoint pointer) {
  if (pointer == lastCursor) return;
  dragged = true;
  // Right and up increase.
  const int travel = (pointer.x - lastCursor.x) - (pointer.y - lastCursor.y);
  lastCursor = pointer;
  *value = HoldFieldValue(*value + float(travel) * DragStep(unit, minValue, maxValue), minValue, maxValue, unit);
  ReportChange();
  Redraw(this);
  // Paints the new number at once, before the owner's render work.
  UpdateWindow(hwnd);
  if (editor) editor->NotifyChanged(false, false);
}

// --- LVControlFloat2

LVControlFloat2::LVControlFloat2(TWObject* parent, LVControlOwner* editorWindow, bool tabStop, TWPoint position,
                                 float* xValue, float* yValue, float minimum, float maximum, int32_t valueUnit,
                                 uint8_t* disabledMaskByte, int32_t* linkedFlag)
    : LVControl(parent, position, TWSize{valueUnit != kUnitOneDecimal ? 130 : 85, 18}),
      disabledMask(disabledMaskByte),
      linked(linkedFlag),
      x(xValue),
      y(yValue) {
  // The fixed start size (85 wide for kUnitOneDecimal, 130 otherwise) is also the smallest size.
  SetMinSize(GetClientSize());
  if (linked) {
    linkBox = new LVCheckBox(this, {100, 1}, {85, 15}, linked, disabledMask, "", editorWindow);
    // A whole point greyed stays greyed, as at every paint.
    if (disabledMask && *disabledMask != 0xFF) *disabledMask = *linked ? 2 : 0;
  }
  // x is greyed by mask bit 1 and y by bit 2, so the link value 2 greys only y; neither field gets
  // a background parent.
  xField = new LVControlFloat(this, editorWindow, nullptr, tabStop, {0, 0}, x, minimum, maximum, valueUnit,
                              disabledMask, 1);
  yField = new LVControlFloat(this, editorWindow, nullptr, tabStop, {48, 0}, y, minimum, maximum, valueUnit,
                              disabledMask, 2);
  Redraw(this);
  UpdateWindow(hwnd);
}

void LVControlFloat2::FollowLink() {
  if (!linked) return;
  if (disabledMask && *disabledMask != 0xFF) *disabledMask = *linked ? 2 : 0;
  // y copies x at every paint while linked, so dragging x shows in y at the point's next paint.
  if (*linked) *y = *x;
}

int LVControlFloat2::FieldWidth(LVControlFloat* field) {
  // An open entry is kFieldSize wide.
  if (field->IsEditing()) return 40;
  TWPainter measure(this, TWPainter::MeasureOnly{});
  SetFieldFont(measure);
  char number[64];
  // One decimal, plus 10 pixels for the percent suffix.
  std::snprintf(number, sizeof number, "%.1f", double(*field->value));
  return measure.MeasureText(number, {0, 0}).width + (field->unit == kUnitPercent ? 10 : 0);
}

void LVControlFloat2::OnPaint() {
  // Runs first, so y's copied value and its greying are current before the widths are measured.
  FollowLink();
  const int xWidth = FieldWidth(xField);
  // The y width only places the link box, so it is measured only when there is one.
  const int yWidth = linkBox ? FieldWidth(yField) : 0;
  TWPainter painter(this);
  PaintFieldBackground(this, backgroundParent, painter);
  // Bit 0x80 greys the comma with the rest of the point.
  const bool greyed = disabledMask && (*disabledMask & 0x80);
  SetFieldFont(painter);
  painter.SetTextColor(greyed ? kGreyText : kPointText);
  const TWPoint yAt{xWidth + 8, 0};
  if (yField->GetPosition() != yAt) yField->SetPosition(yAt);
  if (linkBox) linkBox->SetPosition({yAt.x + yWidth + 8, yAt.y});
  // Example: x 22 wide puts y at 30 and the comma at 24; with y also 22 wide, the link box goes at
  // 60.
  painter.DrawText(",", yAt.x - 6, yAt.y + 2, 0, 0, 0);
}
