/*
 * Provides three helpers for the list dialogs: one lays out the scroll bar, one routes the mouse
 * wheel from their key hook, and one paints the ground under the list and its button band.
 */
#include "editor/3_dialogs/list_dialog.h"

#include "editor/2_controls/scroll_bar.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/sizer.h"

void LayOutListScrollBar(TWWindow* dialog, LVScrollBar* bar, int bandHeight) {
  auto* barColumn = new TWSizer(true);
  barColumn->AddObject(bar, true);
  // A row with a stretching gap before the bar pushes the bar to the right edge. The spacer after
  // it keeps the band's height clear at the bottom.
  auto* top = new TWSizer(false);
  top->AddGap(true);
  top->AddSizer(barColumn);
  auto* root = new TWSizer(true);
  root->AddSizer(top, true);
  root->AddSpacer(bandHeight);
  dialog->SetSizer(root);
  root->Layout(dialog->GetClientSize());
}

void WheelListDialog(TWWindow* dialog, LVScrollBar* bar, TWKeyEvent& event) {
  if (event.code != kTWWheel) return;
  // Only wheel turns aimed at this dialog or one of its controls are taken, and those stop there.
  if (!event.target || GetAncestor(event.target->hwnd, GA_ROOT) != dialog->hwnd) return;
  event.pass = false;
  // This is integer division: a value of 120 scrolls by 10, and any value smaller than 12 in size
  // scrolls by nothing.
  bar->ScrollBy(event.value / 12);
}

void PaintListDialogGround(TWPainter& painter, TWSize size, TWColor listFill, int listBottom, TWColor bandFill) {
  const int w = size.width;
  painter.SetOutlineColor({});
  painter.SetFillColor(listFill);
  painter.FillRect(0, 0, w, size.height);
  painter.SetFillColor(bandFill);
  // The band starts three rows below listBottom, under the rule.
  painter.FillRect(0, listBottom + 3, w, size.height - listBottom);
  const TWColor rule[] = {{37, 41, 44, 255}, {35, 35, 35, 255}, {118, 118, 118, 255}};
  for (int i = 0; i < 3; ++i) {
    painter.SetOutlineColor(rule[i]);
    painter.DrawLine(0, listBottom + i, w, listBottom + i);
  }
}
