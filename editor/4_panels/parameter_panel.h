// The Editor panel's contents: the parameters of the stack's selection (an
// element's, or the flare's global parameters when nothing is selected),
// one row per parameter in a scrolled area, with a Reset button and the
// panel menu (save as custom object, copy and paste the whole settings).
#pragma once

#include <cstdint>

#include "editor/4_panels/panel_contents.h"

class LVButton;
class LVEditorPanel;
class LVObjectControls;
class LVScrollBar;
class LVText;

// The ids of the panel menu's items.
enum EditorPanelMenuItem : int {
  kEditorMenuCopySettings = 1,
  kEditorMenuPasteSettings = 2,
  kEditorMenuSaveCustomObject = 3,
};

class LVEditorWindow : public LVContentPanel, public LVParent, public LVScroll {
 public:
  LVEditorWindow(TWObject* parent, LVPanelOwner* editorWindow, Flare* document);

  // The panel frame's menu button reports its mouse events here (owner: the
  // panel or this content); a press opens the panel menu.
  static void ShowMenu(TWObject* owner, int code);
  // The panel menu at the panel's top right; the chosen item runs.
  void ShowPanelMenu();
  // What an item of the panel menu does (kEditorMenu*).
  void RunMenuItem(int item);
  // The Reset button's mouse handler (owner: this panel); a press resets
  // the shown parameters.
  static void OnResetButton(TWObject* owner, int code);
  void ResetShownParameters();

  // What the stack panel asks of this panel. The parameters of `element`
  // (none: the global parameters) become the shown ones.
  void ShowSelection(FlareElement* element);
  // The greying of the shown parameters follows their values again.
  void RefreshControls();
  // Asks a name and saves `element` alone as a custom object.
  void SaveCustomObject(FlareElement* element);

  void OnPaint() override;
  void OnWheel(int delta) override;
  void PaintChildBackground(TWPainter& childPainter, TWPoint childPosition, TWSize childSize) override;

  LVStackWindow* stackWindow = nullptr;
  LVObjectControls* controls = nullptr;
  Flare* flare;
  FlareElement* selectedElement = nullptr;
  LVScrollBar* scrollBar = nullptr;
  LVText* titleLabel = nullptr;
  LVEditorPanel* viewport = nullptr;
  LVButton* resetButton = nullptr;
};

// The viewport the rows scroll in.
class LVEditorPanel : public TWPanel {
 public:
  explicit LVEditorPanel(TWObject* parent);
  void OnSize() override;

  LVObjectControls* controls = nullptr;
};

// The rows: one LVCopyPaste per parameter of the shown list.
class LVObjectControls : public TWPanel {
 public:
  LVObjectControls(TWObject* parent, LVPanelOwner* editorWindow);

  // Replaces every row with rows for `owner`'s list (an element, or the
  // flare taken as an element for the global parameters).
  void Build(FlareElement* owner);
  // Recomputes the greying of the shown list (the caller redraws).
  void Refresh();

  // The change handlers Build gives the value controls (data: this panel,
  // cookie: the parameter's position in the list).
  static void OnColorSwatch(void* handlerData, int position, LVControl* swatch);
  static void OnValueChanged(void* handlerData, int position, LVControl* control);

  void OnSize() override;
  void OnPaint() override;

  LVPanelOwner* editor;
  LVScrollBar* scrollBar = nullptr;
  FlareElement* paramOwner = nullptr;
  int32_t savedColorSource = 0;
  int32_t savedColorEnabled = 0;  // the pressed colour's on/off word, for the same span
};
