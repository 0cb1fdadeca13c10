// Process-wide values of the host layer, set by global set-up and read by
// the commands, the renderer and the editor.
#pragma once

#include <string>

#include "sdk/host_api.h"

typedef struct HWND__* HWND;

// The id the host gave at registration; passed to every AEGP call that
// takes a plug-in id.
extern AEGP_PluginID AegpPluginId;

// The user's Documents folder joined with "Tarnwell/Lumivane" (UTF-8, no
// trailing separator). Empty when the system names no Documents folder:
// readers must then treat every data file as absent rather than look for it
// relative to the host's current folder.
extern std::string DataFolder;

// The host's main window (owner of every editor window) and the logical
// resolution of its display.
extern HWND HostMainWindow;
extern int ScreenDpiX;
extern int ScreenDpiY;

// Whether the host runs without a user interface (a render node).
extern bool HostIsRenderEngine;

// The "Flare Setup" button picture, made on its first draw and released at
// global set-down.
extern DRAWBOT_ImageRef DadovAetupImage;
// The button is held down: one flag for every instance's button, so each
// one drawn while it is held shows pressed.
extern bool DadovAetupPressed;
