// The docking area of the editor window and its titled panel frames.
//
// Still to come: the splitters, dragging panels to other places and the
// layout tree the preferences file keeps. Until then the area shows the four
// panels in their default places (Preview above Stack on the left, Editor
// above Browser on the right), and the panels bar hides and shows them.
#pragma once

#include <string>
#include <vector>

#include "wintk/tw_object.h"

// Panel ids, in panel order.
enum EditorPanelId : int { kPanelPreview = 1, kPanelStack = 2, kPanelEditor = 3, kPanelBrowser = 4 };

class LVPanel : public TWPanel {
 public:
  LVPanel(TWObject* parent, int panelId, const std::string& panelTitle);

  // Puts `panelContent` into the frame below its title strip. The menu
  // button (with `menuCallback`) is not drawn yet.
  void SetContent(TWObject* panelContent, bool hasMenu, TWMouseHandler menuCallback);
  bool IsShown() const { return shown; }
  void OnPaint() override;

  std::string title;
  TWObject* content = nullptr;
  TWMouseHandler menuCallback = nullptr;
};

class LVPanelManager : public TWPanel {
 public:
  explicit LVPanelManager(TWObject* parent);

  // Places the shown panels in the area's client rectangle.
  void LayoutAll();
  void OnSize() override;
  void OnPaint() override;

  std::vector<LVPanel*> panels;  // in panel order; children of the manager
};
