#include "editor/editor_api.h"

#include <memory>

#include "editor/windows/dadova_interface.h"

int RunFlareEditor(const EditorSession& session) {
  // Without a document there is nothing to edit: as if cancelled.
  if (!IsUsableFlare(session.document)) return 1;
  PreviewInputs inputs;
  inputs.hostData = session.hostData;
  inputs.memory = session.memory;
  inputs.gpu = session.gpu;
  inputs.occlusionMode = session.occlusionMode;
  inputs.background = session.background;
  inputs.foregrounds = session.foregrounds;
  std::unique_ptr<DadovaInterface> editor(new DadovaInterface(session.parent, session.document, inputs));
  const int result = editor->RunModal();
  // Written while the window object still exists: the geometry is the one
  // its last timer tick recorded.
  editor->LoadSavePreferences(true, false);
  return result;
}
