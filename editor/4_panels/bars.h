// The editor window's menu bar ("File", "Edit", "View") and its panels bar
// (one toggle per docked panel).
#pragma once

#include <string>
#include <vector>

#include "wintk/tw_object.h"

class LVPanelOwner;
class LVPanel;
class LVPanelManager;

struct BarItem {
  int id = 0;
  std::string label;
  TWPoint position;
  TWSize size;
  bool hover = false;

  bool Contains(TWPoint p) const {
    return p.x >= position.x && p.x <= position.x + size.width && p.y >= position.y &&
           p.y <= position.y + size.height;
  }
};

class LVMenuBar : public TWPanel {
 public:
  LVMenuBar(TWObject* parent, LVPanelOwner* editorWindow);

  // Appends a 40 x 30 item after the others and widens the bar to fit.
  void AddItem(int itemId, const std::string& label);
  void OnPaint() override;
  void OnMouse(int code) override;

  LVPanelOwner* editor;
  std::vector<BarItem> items;
  bool menuOpen = false;
};

class LVPanelsBar : public TWPanel {
 public:
  LVPanelsBar(TWObject* parent, LVPanelManager* panelManager);

  // Appends a toggle for `panel` and widens the bar (and its minimum) to fit.
  void AddPanel(LVPanel* panel);
  void OnPaint() override;
  void OnMouse(int code) override;

  LVPanelManager* manager;
  std::vector<BarItem> toggles;
  std::vector<LVPanel*> panels;  // one per toggle
};
