#include "editor/editor_api.h"

#include <memory>

#include "editor/windows/dadova_interface.h"

int RunFlareEditor(const EditorSession& session) {
  std::unique_ptr<DadovaInterface> editor(new DadovaInterface(session.parent, session.document, session.hostData));
  const int result = editor->RunModal();
  // The geometry written is the one the last timer tick recorded.
  editor->LoadSavePreferences(true, false);
  return result;
}
