// The contents of the Preview and Presets panels, and the plain panel every
// content derives from. Both are empty panels of their construction size for
// now; the methods the editor window calls are here already. The Stack and
// Editor panels' contents are in stack_window.h and parameter_panel.h.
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

class LVBrowserWindow : public LVContentPanel {
 public:
  LVBrowserWindow(TWObject* parent, DadovaInterface* editorWindow);
  // Rebuilds the catalogue from the presets folder. For now it only makes
  // sure the three folders the catalogue reads and the save commands write
  // exist (each one level, failures ignored); every caller shows a
  // category right after it.
  void StartLoader();
  void ShowCategory(int shownCategory);

  int category = -1;
};
