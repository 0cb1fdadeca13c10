// What global set-up and set-down hand to other parts of the plug-in: the
// renderer (flare engine), the start-up splash and the preferences read
// before any editor opens (flare editor). Until those parts exist the
// functions in global_setup_seams.cpp do nothing and report success.
#pragma once

#include <string>

#include "sdk/host_api.h"

class TextureNameLists;
typedef struct HWND__* HWND;

// Shows the start-up splash over the host's main window (wrapping that window
// for the toolkit without taking it over); returns what CloseSplash needs,
// null when nothing was shown.
void* ShowSplash(HWND host_window);
// Closes the splash and lets the wrapper go; null is accepted.
void CloseSplash(void* splash);

// Whether the one process-wide renderer exists.
bool RendererExists();
// Creates and publishes the renderer, reads the global preferences into it
// (window-less editor), and starts it with the data folder. Its result is
// global set-up's; the renderer stays published even when starting failed.
PF_Err StartRenderer(PF_InData* in_data, const std::string& data_folder);
// Releases and deletes the renderer; 0 when there is none.
PF_Err StopRenderer(PF_InData* in_data);

// The renderer's texture names, against which stored texture names are
// resolved; null without a renderer.
const TextureNameLists* RendererTextureNames();
