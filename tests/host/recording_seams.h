// Recording versions of global set-up's hooks (host/global_setup_seams.h)
// for tests that link the host layer itself.
#pragma once

#include <string>

#include "sdk/host_api.h"

struct FlareRenderer;

struct SeamLog {
  int splashes_shown = 0;
  int splashes_closed = 0;
  int renderer_starts = 0;
  int renderer_stops = 0;
  bool renderer_exists = false;
  PF_Err start_result = PF_Err_NONE;
  std::string start_data_folder;
  void* host_window = nullptr;
  // When set, starting the renderer makes this OpenGL context current, as
  // the renderer's own set-up does with its context.
  void* switch_dc = nullptr;
  void* switch_context = nullptr;
  // What TheRenderer() answers: none unless a test gives the host layer a
  // renderer of its own.
  FlareRenderer* renderer = nullptr;
};

// Reset by every test that reads it.
extern SeamLog g_seams;
