// The contents of the four docked panels. Each is an empty panel of its
// construction size for now; the preview, the stack, the parameter editor
// and the preset browser fill them in. The methods the editor window calls
// are here already and do nothing yet. Until the parameter editor comes,
// the Editor panel lists the global parameters as plain scrolled rows.
#pragma once

#include <array>

#include "editor/controls/control_base.h"
#include "wintk/tw_object.h"

class DadovaInterface;
class HandleMemory;
struct EditorPicture;
struct Flare;
struct FlareElement;
struct PF_InData;

// A panel content that paints its area in the panel colour.
class LVContentPanel : public TWPanel {
 public:
  LVContentPanel(TWObject* parent, TWSize size, DadovaInterface* editorWindow);
  void OnPaint() override;

  DadovaInterface* editor;
};

class LVStackWindow;

class LVPreviewWindow : public LVContentPanel {
 public:
  // The host's input record, the GPU choice, the occlusion mode and the
  // pictures are kept for the preview's rendering.
  LVPreviewWindow(TWObject* parent, DadovaInterface* editorWindow, Flare* flare, PF_InData* inData,
                  HandleMemory* commandMemory, bool useGpu, int occlusion, const EditorPicture* backgroundPicture,
                  const std::array<const EditorPicture*, 5>& foregroundPictures);

  Flare* document;
  PF_InData* hostData;
  HandleMemory* memory;
  bool gpu;
  int occlusionMode;
  const EditorPicture* background;
  std::array<const EditorPicture*, 5> foregrounds;
  LVStackWindow* stackWindow = nullptr;

  // Renders the document again (for now: redraws the panel at once).
  void Refresh();
};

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

  Flare* document;
  LVStackWindow* stackWindow = nullptr;
  LVGlobalRows* rows = nullptr;
  LVScrollBar* scrollBar = nullptr;
};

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

class LVBrowserWindow : public LVContentPanel {
 public:
  LVBrowserWindow(TWObject* parent, DadovaInterface* editorWindow);
  void ShowCategory(int shownCategory);

  int category = -1;
};
