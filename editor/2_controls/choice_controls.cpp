/*
 * Paints and drives a combo box and a check box, each editing an int through a pointer. Both draw
 * the same raised box through PaintBox and track hover from enter and leave events. After a user
 * change they call ReportChange, redraw, then tell the owning editor through NotifyChanged,
 * passing whether a mask pointer is bound. The combo box re-checks its stored index when built, on
 * each paint and on each menu, because the value can change behind the control.
 */
#include "editor/2_controls/choice_controls.h"

#include "editor/1_core/value_rules.h"
#include "editor/2_controls/control_owner.h"
#include "wintk/dispatch.h"
#include "wintk/menu.h"
#include "wintk/painter.h"

namespace {

constexpr TWColor kBlack{0, 0, 0, 255};
constexpr TWColor kHoverOutline{77, 151, 198, 255};
constexpr TWColor kGreyText{131, 132, 133, 255};

void Redraw(TWObject* object) { InvalidateRect(object->hwnd, nullptr, TRUE); }

// The raised box both controls draw: a gradient, an outline, a grey fill
// with its own outline, and, unless greyed, an inner gradient.
struct BoxStyle {
  TWColor gradientBottom;
  int innerX, innerY, innerWidth, innerHeight;
};
// The fill and its outline sit one pixel inside the gradient; the inner gradient is left out when
// greyed, so a greyed box looks flat.
void PaintBox(TWPainter& painter, int w, int h, bool outlined, bool greyed, const BoxStyle& style) {
  painter.FillGradient(0, 0, w, h, {47, 48, 51, 255}, style.gradientBottom);
  painter.SetOutlineColor(outlined ? kHoverOutline : kBlack);
  painter.SetFillColor(ColorFromWord(0xFF5C5C5C));
  painter.FillRect(1, 1, w - 2, h - 2);
  painter.DrawRect(1, 1, w - 3, h - 3);
  if (!greyed)
    painter.FillGradient(style.innerX, style.innerY, style.innerWidth, style.innerHeight, {102, 102, 102, 255},
                         {64, 64, 64, 255});
}

}  // namespace

// --- LVComboBox

LVComboBox::LVComboBox(TWObject* parent, LVControlOwner* editorWindow, TWPoint position, TWSize size,
                       const std::string& choices, int32_t* chosen, uint8_t* disabledMaskByte)
    : LVControl(parent, position, size),
      index(chosen),
      disabledMask(disabledMaskByte),
      items(SplitChoices(choices)),
      editor(editorWindow) {
  *index = ValidChoiceIndex(*index, items.size());
}

void LVComboBox::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width, h = size.height;
  const bool greyed = IsGreyed();
  // The inner gradient is inset by 3 and 2, so a 100 x 20 box gets a 94 x 15 inner area.
  PaintBox(painter, w, h, hover, greyed, {{90, 90, 90, 255}, 3, 2, w - 6, h - 5});
  const TWColor text = ColorFromWord(greyed ? 0xFF838485 : 0xFFD8D9D9);
  // The index may have been changed behind the control (undo, a preset).
  const std::string& current = items[size_t(ValidChoiceIndex(*index, items.size()))];
  painter.SetFont("Verdana", 10, 0);
  painter.SetTextColor(kBlack);
  // The black copy one pixel above the coloured text leaves a dark edge along its top.
  painter.DrawText(current, 8, 1, 0, 0, 0);
  painter.SetTextColor(text);
  painter.DrawText(current, 8, 2, 0, 0, 0);
  // The drop-down mark: a groove, then a small downward triangle.
  painter.SetOutlineColor(ColorFromWord(0xFF232323));
  painter.DrawLine(w - 20, 4, w - 20, h - 4);
  painter.DrawLine(w - 14, 6, w - 6, 6);
  painter.SetOutlineColor(ColorFromWord(0xFF5A5A5A));
  painter.DrawLine(w - 21, 4, w - 21, h - 4);
  painter.DrawLine(w - 19, 4, w - 19, h - 4);
  painter.SetOutlineColor(text);
  // Four shrinking lines make the triangle: for w 100 they span 86..93, 87..92, 88..91 and 89..90
  // at y 7 to 10.
  for (int row = 0; row < 4; ++row) painter.DrawLine(w - 14 + row, 7 + row, w - 7 - row, 7 + row);
}

void LVComboBox::ChooseFromMenu() {
  int chosen = 0;
  {
    TWMenu menu(this);
    const int32_t current = ValidChoiceIndex(*index, items.size());
    for (int position : ChoiceMenuOrder(items))
      menu.AddItem(position + 1, items[size_t(position)], position == current, true);
    chosen = menu.Track({0, GetClientSize().height});
  }
  if (chosen < 1 || size_t(chosen) > items.size()) return;
  *index = chosen - 1;
  ReportChange();
  Redraw(this);
  if (editor) editor->NotifyChanged(true, disabledMask != nullptr);
}

void LVComboBox::OnMouse(int code) {
  // A greyed box ignores every event, hover included, and skips the redraw.
  if (IsGreyed()) return;
  switch (code) {
    case kTWLeftDown:
      ChooseFromMenu();
      break;
    case kTWMouseEnter:
      hover = true;
      break;
    case kTWMouseLeave:
      hover = false;
      break;
    default:
      break;
  }
  // Any other mouse code still redraws.
  Redraw(this);
}

// --- LVCheckBox

LVCheckBox::LVCheckBox(TWObject* parent, TWPoint position, TWSize size, int32_t* state, uint8_t* disabledMaskByte,
                       const std::string& text, LVControlOwner* editorWindow)
    : LVControl(parent, position, size),
      value(state),
      disabledMask(disabledMaskByte),
      label(text),
      editor(editorWindow) {}

void LVCheckBox::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const bool greyed = IsGreyed();
  painter.SetFillColor({30, 31, 34, 255});
  painter.FillRect(0, 0, size.width, size.height);
  // The box is 16 x 15 whatever the control's size.
  PaintBox(painter, 16, 15, hover && !greyed, greyed, {{82, 82, 82, 255}, 3, 3, 10, 9});
  painter.SetFont("Verdana", 10, 0);
  painter.SetTextColor(greyed ? kGreyText : TWColor{255, 255, 255, 255});
  painter.DrawText(label, 19, 1, 0, 0, 0);
  // Any non-zero value draws the mark, matching ToggledCheck.
  if (*value == 0) return;
  // The check mark: a dark stroke with a light one a pixel above it.
  const struct {
    uint32_t color;
    int dy;
  } strokes[] = {{0xFF232425, 0}, {0xFFBFC0C1, -1}};
  for (const auto& stroke : strokes) {
    painter.SetOutlineColor(ColorFromWord(stroke.color));
    painter.outlinePen->SetWidth(2.0f);
    painter.DrawLine(3, 6 + stroke.dy, 7, 10 + stroke.dy);
    painter.DrawLine(7, 10 + stroke.dy, 15, 2 + stroke.dy);
  }
  painter.SetFillColor(ColorFromWord(0xFF232425));
  // The two single pixels fill the joint at (7, 10), where the two strokes of each pass meet.
  painter.FillRect(7, 11, 1, 1);
  painter.SetFillColor(ColorFromWord(0xFFBFC0C1));
  painter.FillRect(7, 10, 1, 1);
}

void LVCheckBox::OnMouse(int code) {
  switch (code) {
    case kTWLeftDown:
    case kTWLeftDoubleClick:
      // A double click toggles as well, so two quick clicks flip the state twice.
      if (IsGreyed()) return;
      *value = ToggledCheck(*value);
      ReportChange();
      Redraw(this);
      // UpdateWindow paints at once instead of waiting for the queued paint message.
      UpdateWindow(hwnd);
      if (editor) editor->NotifyChanged(true, disabledMask != nullptr);
      return;
    case kTWMouseEnter:
    case kTWMouseLeave:
      // Hover is kept even while greyed; OnPaint ignores it then.
      hover = code == kTWMouseEnter;
      Redraw(this);
      return;
    default:
      return;
  }
}
