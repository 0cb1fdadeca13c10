/*
 * Gives every panel content a constructor that keeps the editor window, and a paint handler that
 * fills the whole client area dark grey.
 */
#include "editor/4_panels/panel_contents.h"

#include "wintk/painter.h"

LVContentPanel::LVContentPanel(TWObject* parent, TWSize size, LVPanelOwner* editorWindow)
    : TWPanel(parent, {0, 0}, size), editor(editorWindow) {}

void LVContentPanel::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor({20, 20, 20, 255});
  painter.FillRect(0, 0, size.width, size.height);
}

