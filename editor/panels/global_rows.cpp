/*
 * Lists a flare's global parameters as rows. The constructor sizes the panel and binds one value
 * control per row straight to the parameter's fields, and OnPaint draws the names. Both place row
 * i at kGlobalRowsTop + i * kGlobalRowHeight, so names and controls line up. Group rows get a bold
 * name and no control.
 */
#include "editor/panels/global_rows.h"

#include "editor/controls/choice_controls.h"
#include "editor/controls/color_picker.h"
#include "editor/controls/control_float.h"
#include "engine/flare_document.h"
#include "wintk/painter.h"

namespace {

constexpr TWColor kRowsFill{30, 31, 34, 255};
constexpr TWColor kNameText{200, 200, 200, 255};
constexpr TWColor kGroupText{235, 235, 235, 255};
constexpr TWSize kSwatchSize{30, 17};
constexpr TWSize kComboSize{150, 18};
constexpr TWSize kCheckSize{85, 15};

// A null flare gives zero rows, so the panel is only its top and bottom margins and nothing is
// drawn in it.
int RowCount(const Flare* flare) { return flare ? int(flare->params.size()) : 0; }

// The control of one row, bound to the parameter in place.
void AddControl(LVGlobalRows* rows, DadovaInterface* editor, FlareParam& param, int y) {
  // Controls sit 3 pixels below the row top; for row 2 that is y = 4 + 2 * 24 + 3 = 55.
  const TWPoint at{kGlobalRowControlX, y + 3};
  switch (param.kind) {
    case kParamFloat:
      new LVControlFloat(rows, editor, rows, true, at, &param.value.f, param.def.f.minValue, param.def.f.maxValue,
                         param.def.f.unit, &param.disabledMask, 0xFF);
      break;
    case kParamPoint:
      new LVControlFloat2(rows, editor, true, at, &param.value.point.x, &param.value.point.y,
                          param.def.point.minValue, param.def.point.maxValue, param.def.point.unit,
                          &param.disabledMask, param.def.point.hasLink ? &param.value.point.linked : nullptr);
      break;
    case kParamColor:
      new LVColorPicker(rows, at, kSwatchSize, &param.value.color.color, &param.disabledMask, editor);
      break;
    case kParamChoice:
      // A choice without a choice list still gets a combo box, built with an empty list.
      new LVComboBox(rows, editor, {at.x, y + 3}, kComboSize, param.def.choice.choices ? param.def.choice.choices : "",
                     &param.value.index, &param.disabledMask);
      break;
    case kParamCheckbox:
      new LVCheckBox(rows, {at.x, y + 4}, kCheckSize, &param.value.check.state, &param.disabledMask, "", editor);
      break;
    default:  // groups are headings; texture slots come with the parameter rows
      break;
  }
}

}  // namespace

// The height holds the rows plus a margin of kGlobalRowsTop above and below: ten parameters give 4
// * 2 + 10 * 24 = 248 pixels.
LVGlobalRows::LVGlobalRows(TWObject* viewport, DadovaInterface* editorWindow, Flare* flare, int width)
    : TWPanel(viewport, {0, 0}, {width, kGlobalRowsTop * 2 + RowCount(flare) * kGlobalRowHeight}),
      editor(editorWindow),
      document(flare) {
  for (int i = 0; i < RowCount(flare); ++i)
    AddControl(this, editor, flare->params[size_t(i)], kGlobalRowsTop + i * kGlobalRowHeight);
}

// A child that asks for its background gets the rows' fill colour, so it blends into the rows
// behind it.
void LVGlobalRows::PaintChildBackground(TWPainter& childPainter, TWPoint, TWSize childSize) {
  childPainter.SetFillColor(kRowsFill);
  childPainter.FillRect(0, 0, childSize.width, childSize.height);
}

void LVGlobalRows::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor(kRowsFill);
  painter.FillRect(0, 0, size.width, size.height);
  for (int i = 0; i < RowCount(document); ++i) {
    const FlareParam& param = document->params[size_t(i)];
    const int y = kGlobalRowsTop + i * kGlobalRowHeight;
    const bool group = param.kind == kParamGroup;
    painter.SetFont("Verdana", 10, group ? kTWBold : 0);
    painter.SetTextColor(group ? kGroupText : kNameText);
    // Names start 5 pixels below the row top, 2 pixels below where the value controls begin.
    painter.DrawText(param.name ? param.name : "", 8, y + 5, 0, 0, 0);
  }
}
