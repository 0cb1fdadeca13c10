/*
 * Shows the global rows beside a scroll bar. ShowGlobals rebuilds both, OnSize refits them, and
 * the wheel scrolls through the bar.
 */
#include "editor/panels/parameter_panel.h"

#include <algorithm>

#include "editor/controls/scroll_bar.h"
#include "editor/panels/global_rows.h"
#include "editor/windows/dadova_interface.h"
#include "engine/flare_document.h"

LVEditorWindow::LVEditorWindow(TWObject* parent, DadovaInterface* editorWindow, Flare* flare)
    : LVContentPanel(parent, {334, 200}, editorWindow), document(flare) {
  ShowGlobals();
}

void LVEditorWindow::ShowGlobals() {
  // The old bar goes first, then the rows it scrolls; on the first call both are still null.
  delete scrollBar;
  delete rows;
  const TWSize size = GetClientSize();
  rows = new LVGlobalRows(this, editor, document, std::max(size.width - kScrollBarWidth, 0));
  scrollBar = new LVScrollBar(this, rows, {size.width - kScrollBarWidth, 0});
}

void LVEditorWindow::OnSize() {
  // A resize that comes before ShowGlobals has built the rows is skipped.
  if (!rows || !scrollBar) return;
  const TWSize size = GetClientSize();
  const int rowsWidth = std::max(size.width - kScrollBarWidth, 0);
  rows->SetClientSize({rowsWidth, rows->GetClientSize().height});
  scrollBar->SetPosition({rowsWidth, 0});
  scrollBar->SetClientSize({kScrollBarWidth, size.height});
  // A taller view may leave the content scrolled past its end.
  scrollBar->ScrollBy(0);
}

void LVEditorWindow::OnWheel(int delta) {
  // A delta of 120 scrolls by 10, and any delta of magnitude below 12 scrolls by 0.
  if (scrollBar) scrollBar->ScrollBy(delta / 12);
}

void LVEditorWindow::Refresh() { RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN); }

