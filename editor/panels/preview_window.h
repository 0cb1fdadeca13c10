// The Preview panel's content: the live picture of the flare under edit.
#pragma once

#include <array>

#include "editor/panels/panel_contents.h"

class DadovaInterface;
class HandleMemory;
struct EditorPicture;
struct Flare;
struct PF_InData;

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

