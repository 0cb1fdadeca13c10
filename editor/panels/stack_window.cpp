/*
 * Holds the stack's selection and draws the document's name and its element names as a list.
 * Select, RefreshStack and DeleteElement keep the selection pointing at a live element or at the
 * global parameters, and pass it on to the Editor panel.
 */
#include "editor/panels/stack_window.h"

#include "editor/panels/parameter_panel.h"
#include "editor/windows/dadova_interface.h"
#include "editor/windows/edit_history.h"
#include "engine/flare_document.h"
#include "wintk/painter.h"

LVStackWindow::LVStackWindow(TWObject* parent, DadovaInterface* editorWindow, LVPreviewWindow* previewPanel,
                             LVEditorWindow* editorPanelContent, Flare* flare)
    : LVContentPanel(parent, {464, 300}, editorWindow),
      preview(previewPanel),
      editorPanel(editorPanelContent),
      document(flare) {}

// The scrollIntoView and force arguments are not read, and every call redoes the value-field list
// and the Editor panel's rows.
void LVStackWindow::Select(FlareElement* element, bool scrollIntoView, bool force) {
  // A new selection brings new value fields: the Tab walk starts afresh.
  selection = element;
  editor->valueFields.clear();
  editor->valueFieldIndex = -1;
  // No erase is needed, because OnPaint fills the whole client area itself.
  InvalidateRect(hwnd, nullptr, FALSE);
  if (editorPanel) editorPanel->ShowSelection(element);
}

void LVStackWindow::RefreshStack(bool) {
  // A selection whose element has gone falls back to the global parameters.
  if (selection && StackPosition(document, selection) < 0) selection = nullptr;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void LVStackWindow::DeleteElement(FlareElement* element) {
  // A StackPosition below zero means the element is not in this document, and then nothing
  // happens.
  const int at = StackPosition(document, element);
  if (at < 0) return;
  if (selection == element) selection = nullptr;
  document->elements.erase(document->elements.begin() + at);
  // Deleting the element at index 3 selects the one now at index 2; deleting index 0 selects the
  // global parameters.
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

