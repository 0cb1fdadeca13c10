/*
 * Stands in for the editor. It records into the global g_editor what each session was handed, runs
 * the test's while_open hook, and returns the scripted answer. About-window requests are only
 * counted, along with the last host window.
 */
#include "recording_editor.h"

#include "engine/flare_document.h"

EditorScript g_editor;

int RunFlareEditor(const EditorSession& session) {
  ++g_editor.runs;
  EditorRun& run = g_editor.last;
  // Clears the previous run, so a field the session leaves out reads as its default.
  run = EditorRun{};
  run.had_parent = session.parent != nullptr;
  run.had_host_data = session.hostData != nullptr;
  run.had_memory = session.memory != nullptr;
  run.gpu = session.gpu;
  run.occlusion_mode = session.occlusionMode;
  if (session.background) {
    run.background = true;
    run.background_width = session.background->width;
    run.background_height = session.background->height;
  }
  // Checks the five foreground slots that EditorRun holds, recording each as present or absent.
  for (size_t k = 0; k < run.foregrounds.size(); ++k) run.foregrounds[k] = session.foregrounds[k] != nullptr;
  run.elements = session.document ? session.document->elements.size() : 0;
  // The hook runs after the recording, so its changes to the document do not alter `elements`.
  if (g_editor.while_open) g_editor.while_open(session);
  return g_editor.answer;
}

void RunAboutWindow(HWND hostWindow, const FlareRenderer*) {
  ++g_editor.about_runs;
  g_editor.about_host_window = hostWindow;
}
