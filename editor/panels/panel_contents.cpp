#include "editor/panels/panel_contents.h"

#include <algorithm>

#include "editor/controls/scroll_bar.h"
#include "editor/panels/global_rows.h"
#include "editor/windows/dadova_interface.h"
#include "editor/windows/edit_history.h"
#include "engine/flare_document.h"
#include "wintk/painter.h"

LVContentPanel::LVContentPanel(TWObject* parent, TWSize size, DadovaInterface* editorWindow)
    : TWPanel(parent, {0, 0}, size), editor(editorWindow) {}

void LVContentPanel::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor({20, 20, 20, 255});
  painter.FillRect(0, 0, size.width, size.height);
}

LVPreviewWindow::LVPreviewWindow(TWObject* parent, DadovaInterface* editorWindow, Flare* flare, PF_InData* inData,
                                 HandleMemory* commandMemory, bool useGpu, int occlusion,
                                 const EditorPicture* backgroundPicture,
                                 const std::array<const EditorPicture*, 5>& foregroundPictures)
    : LVContentPanel(parent, {480, 300}, editorWindow),
      document(flare),
      hostData(inData),
      memory(commandMemory),
      gpu(useGpu),
      occlusionMode(occlusion),
      background(backgroundPicture),
      foregrounds(foregroundPictures) {}

LVEditorWindow::LVEditorWindow(TWObject* parent, DadovaInterface* editorWindow, Flare* flare)
    : LVContentPanel(parent, {334, 200}, editorWindow), document(flare) {
  ShowGlobals();
}

void LVEditorWindow::ShowGlobals() {
  delete scrollBar;
  delete rows;
  const TWSize size = GetClientSize();
  rows = new LVGlobalRows(this, editor, document, std::max(size.width - kScrollBarWidth, 0));
  scrollBar = new LVScrollBar(this, rows, {size.width - kScrollBarWidth, 0});
}

void LVEditorWindow::OnSize() {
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
  if (scrollBar) scrollBar->ScrollBy(delta / 12);
}

LVStackWindow::LVStackWindow(TWObject* parent, DadovaInterface* editorWindow, LVPreviewWindow* previewPanel,
                             LVEditorWindow* editorPanelContent, Flare* flare)
    : LVContentPanel(parent, {464, 300}, editorWindow),
      preview(previewPanel),
      editorPanel(editorPanelContent),
      document(flare) {}

void LVStackWindow::Select(FlareElement* element, bool scrollIntoView, bool force) {
  // A new selection brings new value fields: the Tab walk starts afresh.
  selection = element;
  editor->valueFields.clear();
  editor->valueFieldIndex = -1;
  InvalidateRect(hwnd, nullptr, FALSE);
  if (editorPanel) editorPanel->ShowGlobals();
}

void LVStackWindow::RefreshStack(bool) {
  // A selection whose element has gone falls back to the global parameters.
  if (selection && StackPosition(document, selection) < 0) selection = nullptr;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void LVStackWindow::DeleteElement(FlareElement* element) {
  const int at = StackPosition(document, element);
  if (at < 0) return;
  if (selection == element) selection = nullptr;
  document->elements.erase(document->elements.begin() + at);
  Select(at > 0 ? document->elements[size_t(at) - 1].get() : nullptr, false, false);
  editor->NotifyChanged(true, true);
}

void LVStackWindow::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor({20, 20, 20, 255});
  painter.FillRect(0, 0, size.width, size.height);
  painter.SetFont("Verdana", 11, 0);
  // One 22-pixel line per element; the global parameters first.
  const auto line = [&](int row, const char* text, bool selected) {
    if (selected) {
      painter.SetFillColor({45, 60, 90, 255});
      painter.FillRect(0, row * 22, size.width, 22);
    }
    painter.SetTextColor({200, 200, 200, 255});
    painter.DrawText(text, 8, row * 22, size.width - 16, 22, kTWTextMiddle);
  };
  line(0, document->name, selection == nullptr);
  for (size_t i = 0; i < document->elements.size(); ++i)
    if (const FlareElement* e = document->elements[i].get()) line(int(i) + 1, e->name, e == selection);
}

void LVPreviewWindow::Refresh() {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
}

void LVEditorWindow::Refresh() { RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN); }

LVBrowserWindow::LVBrowserWindow(TWObject* parent, DadovaInterface* editorWindow)
    : LVContentPanel(parent, {334, 200}, editorWindow) {}

void LVBrowserWindow::ShowCategory(int shownCategory) { category = shownCategory < 0 ? 2 : shownCategory; }
