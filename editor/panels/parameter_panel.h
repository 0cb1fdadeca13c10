// The Editor panel's contents: the parameters of the stack's selection.
// Until its own rows come, it lists the global parameters as plain
// scrolled rows.
#pragma once

#include "editor/panels/panel_contents.h"

class LVGlobalRows;
class LVScrollBar;

class LVEditorWindow : public LVContentPanel, public LVScroll {
 public:
  LVEditorWindow(TWObject* parent, DadovaInterface* editorWindow, Flare* flare);
  // The menu button's click callback (owner: this panel).
  static void ShowMenu(TWObject* owner, int code) {}
  // Builds the rows of the global parameters afresh (at the top).
  void ShowGlobals();

  void OnWheel(int delta) override;
  void OnSize() override;
  // Brings the controls in line with the document (for now: a redraw).
  void Refresh();

  // What the stack panel asks of this panel. The parameters of `element`
  // (none: the global parameters) become the shown ones.
  void ShowSelection(FlareElement* element) { ShowGlobals(); }
  // The greying of the shown parameters follows their values again.
  void RefreshControls() { Refresh(); }
  // Asks a name and saves `element` alone as a custom object.
  void SaveCustomObject(FlareElement* element) {}

  Flare* document;
  LVStackWindow* stackWindow = nullptr;
  LVGlobalRows* rows = nullptr;
  LVScrollBar* scrollBar = nullptr;
};

