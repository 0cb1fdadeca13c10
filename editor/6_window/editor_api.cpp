#include "editor/1_core/editor_api.h"

#include <memory>

#include "editor/1_core/editor_settings.h"
#include "editor/4_panels/flare_bitmap.h"
#include "editor/6_window/dadova_interface.h"
#include "wintk/guard.h"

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

void CloseFaultedPictureFramesOf(void* renderer) {
  CloseFaultedPictureFrames(static_cast<FlareRenderer*>(renderer));
}

}  // namespace

int RunFlareEditor(const EditorSession& session) {
  // Without a document there is nothing to edit: as if cancelled.
  if (!IsUsableFlare(session.document)) return 1;
  // A fault that the guard of a handler caught (while the editor was built
  // or open) comes back here with the editor gone. One further out (in the
  // preferences' writing, in the editor's teardown) ends the command: the
  // guard closes the frames then.
  TWFaultCleanup closeAfterFault(&CloseFaultedPictureFramesOf, session.renderer);
  const int result = RunEditorWindow(session);
  closeAfterFault.Dismiss();
  CloseFaultedPictureFrames(session.renderer);
  return result;
}
