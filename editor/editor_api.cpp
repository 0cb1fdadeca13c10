#include "editor/editor_api.h"

#include <memory>

#include "editor/editor_settings.h"
#include "editor/windows/dadova_interface.h"

int RunFlareEditor(const EditorSession& session) {
  // Without a document there is nothing to edit: as if cancelled.
  if (!IsUsableFlare(session.document)) return 1;
  auto editor = std::make_unique<DadovaInterface>(session);
  const int result = editor->RunModal();
  // Written while the window object still exists: the geometry is the one
  // its last timer tick recorded.
  editor->LoadSavePreferences(true, false);
  return result;
}
