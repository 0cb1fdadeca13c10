/*
 * Keeps the document and the rendering inputs the Preview panel is built with. Refresh repaints
 * the panel and all its children at once.
 */
#include "editor/panels/preview_window.h"

LVPreviewWindow::LVPreviewWindow(TWObject* parent, DadovaInterface* editorWindow, Flare* flare, PF_InData* inData,
                                 HandleMemory* commandMemory, bool useGpu, int occlusion,
                                 const EditorPicture* backgroundPicture,
                                 const std::array<const EditorPicture*, 5>& foregroundPictures)
    : LVContentPanel(parent, {480, 300}, editorWindow),
      document(flare),
      hostData(inData),
      memory(commandMemory),
      gpu(useGpu),
      occlusionMode(occlusion),
      background(backgroundPicture),
      foregrounds(foregroundPictures) {}

// The erase and frame flags redraw the background and the border too, not only the client content.
void LVPreviewWindow::Refresh() {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
}

