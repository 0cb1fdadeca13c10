// One row of the parameter panel per parameter: the row paints the
// parameter's name (a group header its title), holds the value control the
// panel builds into it, and offers Reset, Copy and Paste on a right click.
// Copy and paste go through the process-wide parameter clipboard.
#pragma once

#include "editor/1_core/parameter_rules.h"
#include "editor/2_controls/control_base.h"

class LVPanelOwner;

// Row heights: group headers are taller.
constexpr int kParamRowHeight = 23;
constexpr int kGroupRowHeight = 28;

// Emptied by every new editor window; the last copy itself stays until the
// next "Copy" (and goes when the plug-in unloads).
extern ParamClipboard paramClipboard;

// The ids of the row menu's items.
enum ParamMenuItem : int {
  kParamMenuTitle = 1,
  kParamMenuReset = 2,
  kParamMenuCopy = 3,
  kParamMenuPaste = 4,
};

class LVCopyPaste : public TWPanel, public LVParent {
 public:
  LVCopyPaste(TWObject* parent, TWSize size, LVPanelOwner* editorWindow, FlareParam* shownParam,
              FlareElement* owner);

  // The row menu at the pointer; the chosen item runs.
  void ShowMenu();
  // What an item of the row menu does (kParamMenu*).
  void RunMenuItem(int item);
  // Where the row's parameter sits in its owner's list (-1: not in it).
  int Position() const;

  void OnPaint() override;
  void OnMouse(int code) override;
  void PaintChildBackground(TWPainter& childPainter, TWPoint childPosition, TWSize childSize) override;

  LVPanelOwner* editor;
  FlareParam* param;
  FlareElement* paramOwner;
};
