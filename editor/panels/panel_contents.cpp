/*
 * Holds the shared content panel and the Preview and Browser contents. Each keeps its editor
 * window pointer, and the preview also keeps the document and the rendering inputs it was given.
 * The browser prepares the presets folders before a category is shown.
 */
#include "editor/panels/panel_contents.h"

#include <algorithm>

#include "editor/editor_settings.h"
#include "editor/windows/dadova_interface.h"
#include "editor/windows/edit_history.h"
#include "engine/flare_document.h"
#include "twsdk/ui/core/file_system.h"
#include "twsdk/ui/core/text_conversion.h"
#include "wintk/painter.h"

LVContentPanel::LVContentPanel(TWObject* parent, TWSize size, DadovaInterface* editorWindow)
    : TWPanel(parent, {0, 0}, size), editor(editorWindow) {}

void LVContentPanel::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor({20, 20, 20, 255});
  painter.FillRect(0, 0, size.width, size.height);
}

// Only pointers are stored, plus a copy of the array of foreground pointers, so everything they
// point to must outlive the panel.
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

void LVPreviewWindow::Refresh() {
  // UPDATENOW paints the panel and its children before Refresh returns, rather than at a later
  // pass of the message loop.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
}

LVBrowserWindow::LVBrowserWindow(TWObject* parent, DadovaInterface* editorWindow)
    : LVContentPanel(parent, {334, 200}, editorWindow) {}

void LVBrowserWindow::StartLoader() {
  // No folder yet (no Documents folder at set-up): the relative paths below
  // would land wherever the host's current folder is.
  if (presetsFolder[0] == '\0') return;
  const std::string root = presetsFolder;
  auto& files = twsdk::ui::native_file_system();
  // The parent folder comes before its _Custom Presets subfolder, because each make_directory call
  // makes one level only.
  for (const char* below : {"/Lens Dadova/", "/Lens Dadova/_Custom Presets/", "/Custom Objects/"})
    files.make_directory(twsdk::ui::to_utf16(root + below));
}

// Any negative category, such as the initial -1, becomes category 2.
void LVBrowserWindow::ShowCategory(int shownCategory) { category = shownCategory < 0 ? 2 : shownCategory; }
