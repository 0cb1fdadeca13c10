// A stand-in for the flare editor (editor/1_core/editor_api.h) in tests that link
// the host layer: it records what the dialog handed it, lets the test act
// on the document while it is "open", and answers as the test says.
#pragma once

#include <array>
#include <functional>

#include "editor/1_core/editor_api.h"

struct EditorRun {
  bool had_parent = false;
  bool had_host_data = false;
  bool had_memory = false;
  bool gpu = false;
  int occlusion_mode = 0;
  bool background = false;
  int background_width = 0, background_height = 0;
  std::array<bool, 5> foregrounds{};
  size_t elements = 0;  // in the document it was given
};

struct EditorScript {
  int runs = 0;
  EditorRun last;
  int answer = 1;  // 0 accept, 1 cancel
  // Runs while the editor is "open", on the document under edit.
  std::function<void(const EditorSession&)> while_open;
  // About windows asked for, and the host window the last one was given.
  int about_runs = 0;
  HWND about_host_window = nullptr;
};

// Reset by every test that uses it.
extern EditorScript g_editor;
