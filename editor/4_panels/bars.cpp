/*
 * Paints the menu bar and the panels bar, and handles their mouse events. Each bar keeps a vector
 * of BarItem rectangles placed left to right at fixed steps and paints over the same dark
 * background. Every mouse event clears and recomputes the hover flags, then invalidates the bar. A
 * press on a menu item opens the editor's menu under it. A press on a panel toggle shows or hides
 * the panel at the same index in `panels`, then lays out all panels again.
 */
#include "editor/4_panels/bars.h"

#include "editor/4_panels/docking.h"
#include "editor/4_panels/panel_owner.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"

namespace {

constexpr TWColor kStrip{45, 45, 45, 255};
constexpr TWColor kBarBackground{10, 10, 10, 255};
constexpr TWColor kBarText{150, 150, 150, 255};

// The dark bar with its lighter 28-pixel strip.
void PaintBarBackground(TWPainter& painter, TWSize size) {
  painter.SetFillColor(kBarBackground);
  painter.FillRect(0, 0, size.width, size.height);
  painter.SetFillColor(kStrip);
  painter.FillRect(0, 0, size.width, 28);
}

}  // namespace

// --- LVMenuBar

LVMenuBar::LVMenuBar(TWObject* parent, LVPanelOwner* editorWindow)
    : TWPanel(parent, {10, 0}, {0, 30}), editor(editorWindow) {}

void LVMenuBar::AddItem(int itemId, const std::string& label) {
  BarItem item;
  item.id = itemId;
  item.label = label;
  // Items sit 40 pixels apart. With two items already present, the third starts at x 80 and the
  // bar grows to 120 pixels wide.
  item.position = {40 * int(items.size()), 0};
  item.size = {40, 30};
  items.push_back(item);
  SetClientSize({40 * int(items.size()), 30});
}

void LVMenuBar::OnPaint() {
  TWPainter painter(this);
  PaintBarBackground(painter, GetClientSize());
  painter.SetFont("Verdana", 11, 0);
  painter.SetTextColor(kBarText);
  for (const BarItem& item : items) {
    if (item.hover) {
      painter.SetFillColor({65, 65, 65, 255});
      painter.FillRect(item.position.x, item.position.y, item.size.width, item.size.height);
    }
    painter.DrawText(item.label, item.position.x, item.position.y, item.size.width, item.size.height,
                     kTWTextCenter | kTWTextMiddle);
  }
}

void LVMenuBar::OnMouse(int code) {
  const TWPoint cursor = CursorIn(this);
  // While a menu is open, the pressed item keeps its highlight. Otherwise hover starts cleared and
  // is set again below.
  if (!menuOpen)
    for (BarItem& item : items) item.hover = false;
  if (code == kTWMouseMove) {
    for (BarItem& item : items) item.hover = item.Contains(cursor);
  } else if (code == kTWLeftDown || code == kTWLeftDoubleClick) {
    for (BarItem& item : items) {
      if (!item.Contains(cursor)) continue;
      item.hover = true;
      // Repainted at once, because ShowMenu runs the menu before this handler returns, so a plain
      // invalidate would not show the highlight until the menu closes.
      RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      menuOpen = true;
      const TWPoint at = GetPosition();
      const BarItem shown = item;  // the menu's command may rebuild the bar
      editor->ShowMenu(this, shown.id, {shown.position.x + at.x, shown.position.y + at.y}, shown.size);
      // The menu has closed, so all highlights go, including the one on the pressed item.
      menuOpen = false;
      for (BarItem& other : items) other.hover = false;
      break;
    }
  } else if (code == kTWMouseLeave && menuOpen) {
    // Leaving the bar while the menu is open skips the repaint, so the pressed item stays
    // highlighted.
    return;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

// --- LVPanelsBar

LVPanelsBar::LVPanelsBar(TWObject* parent, LVPanelManager* panelManager)
    : TWPanel(parent, {0, 0}, {130, 30}), manager(panelManager) {}

void LVPanelsBar::AddPanel(LVPanel* panel) {
  BarItem toggle;
  toggle.id = panel->id;
  toggle.label = panel->title;
  // Toggles start after the 65-pixel "Panels:" label and are 110 apart, leaving 3 pixels between
  // 107-wide boxes. With one toggle the bar is 240 wide, and that toggle spans x 65 to 172.
  toggle.position = {65 + 110 * int(toggles.size()), 3};
  toggle.size = {107, 22};
  toggles.push_back(toggle);
  panels.push_back(panel);
  const TWSize size{130 + 110 * int(toggles.size()), 30};
  SetClientSize(size);
  SetMinSize(size);
}

void LVPanelsBar::OnPaint() {
  TWPainter painter(this);
  PaintBarBackground(painter, GetClientSize());
  painter.SetFont("Verdana", 11, 0);
  painter.SetTextColor(kBarText);
  painter.DrawText("Panels:", 0, 0, 65, 30, kTWTextMiddle);
  for (size_t i = 0; i < toggles.size(); ++i) {
    const BarItem& t = toggles[i];
    const bool panelShown = panels[i]->IsShown();
    // Hover overrides the shown state. A fill of 20 marks a shown panel, 65 a hidden one, and 95
    // the toggle under the pointer.
    const uint8_t fill = t.hover ? 95 : panelShown ? 20 : 65;
    const uint8_t highlight = t.hover ? 125 : panelShown ? 60 : 95;
    painter.SetFillColor({fill, fill, fill, 255});
    painter.FillRect(t.position.x, t.position.y, t.size.width, t.size.height);
    painter.SetOutlineColor({17, 17, 17, 255});
    painter.DrawRect(t.position.x, t.position.y, t.size.width - 1, t.size.height - 1);
    painter.SetOutlineColor({highlight, highlight, highlight, 255});
    painter.DrawLine(t.position.x + 1, t.position.y + 1, t.position.x + t.size.width - 2, t.position.y + 1);
    painter.DrawText(t.label, t.position.x, t.position.y, t.size.width, t.size.height,
                     kTWTextCenter | kTWTextMiddle);
  }
}

void LVPanelsBar::OnMouse(int code) {
  const TWPoint cursor = CursorIn(this);
  for (BarItem& t : toggles) t.hover = false;
  for (size_t i = 0; i < toggles.size(); ++i) {
    if (!toggles[i].Contains(cursor)) continue;
    if (code == kTWMouseMove) {
      toggles[i].hover = true;
    } else if (code == kTWLeftDown || code == kTWLeftDoubleClick) {
      toggles[i].hover = true;
      panels[i]->Show(!panels[i]->IsShown());
      // The panels are laid out again so the dock makes room for, or closes the gap of, the panel
      // just toggled.
      manager->LayoutAll();
    }
    break;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}
