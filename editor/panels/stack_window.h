// The Stack panel's contents: the flare's elements and the selection.
#pragma once

#include "editor/panels/panel_contents.h"

class LVEditorWindow;

class LVStackWindow : public LVContentPanel {
 public:
  LVStackWindow(TWObject* parent, DadovaInterface* editorWindow, LVPreviewWindow* previewPanel,
                LVEditorWindow* editorPanel, Flare* flare);
  // Makes `element` (none: the global parameters) the selection.
  void Select(FlareElement* element, bool scrollIntoView, bool force);
  // Until the stack's rows come, the stack lists the element names with
  // the selection marked; these keep that list in line with the document.
  void RefreshStack(bool clearRows);
  void SetBlendButtons(int blendMode) { blendButtons = blendMode; }
  // What a row's delete button does: the element goes without a question,
  // the one before it (or the global parameters) becomes the selection,
  // and the change is one undo step.
  void DeleteElement(FlareElement* element);
  void ClearAll() {}
  void SavePreset() {}
  static void ShowMenu(TWObject* owner, int code) {}
  void OnPaint() override;

  LVPreviewWindow* preview;
  LVEditorWindow* editorPanel;
  Flare* document;
  FlareElement* selection = nullptr;
  int blendButtons = 0;  // the blend mode the stack's two buttons show
};

