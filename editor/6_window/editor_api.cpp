#include "editor/1_core/editor_api.h"

#include <memory>

#include "editor/1_core/editor_settings.h"
#include "editor/4_panels/flare_bitmap.h"
#include "editor/6_window/dadova_interface.h"

namespace {

int RunEditorWindow(const EditorSession& session) {
  // A window that could not be built whole is gone again: as if cancelled.
  std::unique_ptr<DadovaInterface> editor = DadovaInterface::Open(session);
  if (!editor) return 1;
  const int result = editor->RunModal();
  // Written while the window object still exists: the geometry is the one
  // its last timer tick recorded.
  editor->LoadSavePreferences(true, false);
  return result;
}

}  // namespace

int RunFlareEditor(const EditorSession& session) {
  // Without a document there is nothing to edit: as if cancelled.
  if (!IsUsableFlare(session.document)) return 1;
  const int result = RunEditorWindow(session);
  // Every way out, a fault the guard ended the editor for included (while
  // it was built or open), comes here with the editor gone.
  CloseFaultedPictureFrames(session.renderer);
  return result;
}
