#include "editor/panels/docking.h"

#include <algorithm>

#include "wintk/painter.h"
#include "wintk/sizer.h"

LVPanel::LVPanel(TWObject* parent, int panelId, const std::string& panelTitle)
    : TWPanel(parent, {0, 0}, {100, 100}), title(panelTitle) {
  id = panelId;
}

void LVPanel::SetContent(TWObject* panelContent, bool hasMenu, TWMouseHandler callback) {
  content = panelContent;
  menuCallback = hasMenu ? callback : nullptr;
  // The content sits below the 31-pixel title strip and 2 pixels inside the
  // other edges.
  auto* column = new TWSizer(true);
  column->AddSpacer(31);
  column->AddObject(content, true);
  column->AddSpacer(2);
  auto* row = new TWSizer(false);
  row->AddSpacer(2);
  row->AddSizer(column, true);
  row->AddSpacer(2);
  SetSizer(row);
  sizer->Layout(GetClientSize());
}

void LVPanel::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor({20, 20, 20, 255});
  painter.FillRect(0, 0, size.width, size.height);
  painter.SetOutlineColor({30, 31, 34, 255});
  painter.DrawRect(0, 0, size.width - 1, size.height - 1);
  painter.SetFont("Verdana", 11, kTWBold);
  painter.SetTextColor({223, 227, 231, 255});
  painter.DrawText(title, 20, 9, 0, 0, 0);
}

LVPanelManager::LVPanelManager(TWObject* parent) : TWPanel(parent, {0, 0}, {10, 10}) {}

void LVPanelManager::OnSize() { LayoutAll(); }

void LVPanelManager::LayoutAll() {
  if (panels.size() != 4) return;
  const TWSize area = GetClientSize();
  // Left column Preview over Stack, right column Editor over Browser; a
  // hidden panel gives its half to the other one of its column, a column
  // with both hidden gives its width to the other column.
  const bool leftShown = panels[0]->IsShown() || panels[1]->IsShown();
  const bool rightShown = panels[2]->IsShown() || panels[3]->IsShown();
  int split = area.width * 520 / 1010;
  if (!leftShown) split = 0;
  if (!rightShown) split = area.width;
  const struct {
    int x, width, rowSplit;
  } columns[2] = {{0, split, area.height * 359 / 668}, {split, area.width - split, area.height / 2}};
  for (int c = 0; c < 2; ++c) {
    LVPanel* top = panels[size_t(c) * 2];
    LVPanel* bottom = panels[size_t(c) * 2 + 1];
    int rowSplit = columns[c].rowSplit;
    if (!top->IsShown()) rowSplit = 0;
    if (!bottom->IsShown()) rowSplit = area.height;
    // Each panel is inset by 2 pixels within its rectangle.
    const auto place = [&](LVPanel* panel, int y, int height) {
      panel->SetPosition({columns[c].x + 2, y + 2});
      panel->SetClientSize({std::max(columns[c].width - 4, 0), std::max(height - 4, 0)});
    };
    place(top, 0, rowSplit);
    place(bottom, rowSplit, area.height - rowSplit);
  }
}

void LVPanelManager::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor({10, 10, 10, 255});
  painter.FillRect(0, 0, size.width, size.height);
}
