// The plain panel every panel content derives from. The contents themselves:
// preview_window.h (Preview), stack_window.h (Stack), parameter_panel.h
// (Editor), browser_window.h (Browser); this header brings the first and the
// last along for the editor window.
#pragma once

#include "editor/2_controls/control_base.h"
#include "wintk/tw_object.h"

class LVPanelOwner;
struct FlareElement;

// A panel content that paints its area in the panel colour.
class LVContentPanel : public TWPanel {
 public:
  LVContentPanel(TWObject* parent, TWSize size, LVPanelOwner* editorWindow);
  void OnPaint() override;

  LVPanelOwner* editor;
};

#include "editor/4_panels/browser_window.h"  // IWYU pragma: export
#include "editor/4_panels/preview_window.h"  // IWYU pragma: export
