// The editor's one header for the host layer: open the flare editor over the
// host's main window. Nothing here needs a host header; the host's input
// record is an opaque pointer the editor only hands on.
#pragma once
#include <array>
#include <cstdint>
#include <string>

class TWWindow;
class HandleMemory;
struct Flare;
struct PF_InData;
class TextureNameLists;
struct FlareRenderer;
typedef struct HWND__* HWND;

// A picture the host rendered for the editor's preview: 8 bits per channel,
// rows of alpha, red, green, blue bytes, as the host lays out its worlds.
struct EditorPicture {
  int32_t width = 0;
  int32_t height = 0;
  int64_t rowBytes = 0;
  const uint8_t* pixels = nullptr;
};

// Where the preview's light falls on the background as the preview fits it:
// normalised to the picture, in pixels of the fitted picture, and the size
// of the pictures the light is looked up in.
struct PreviewLight {
  float x = 0, y = 0;
  float pixelX = 0, pixelY = 0;
  int32_t width = 0, height = 0;
};
// The host's foreground occlusion for the preview: multiplies `brightness`
// by how much of the light the foreground pictures (null: absent) leave
// visible under `occlusionMode`; `scale` is passed through.
using PreviewOcclusion = void (*)(PF_InData* hostData, const std::array<const EditorPicture*, 5>& foregrounds,
                                  int occlusionMode, const PreviewLight& light, float* brightness, float* scale);

// Everything the editor window is given when the effect controls open it.
struct EditorSession {
  TWWindow* parent = nullptr;      // the host's main window, wrapped
  Flare* document = nullptr;       // the copy under edit; owned by the caller
  PF_InData* hostData = nullptr;   // handed on unchanged (GPU re-initialisation, preview)
  HandleMemory* memory = nullptr;  // memory of the command that opened the editor
  bool gpu = false;                // the effect's "GPU" choice
  int occlusionMode = 1;           // "Sample Method": 1 Alpha, 2 Alpha Invert, 3 Luma, 4 Luma Invert
  const EditorPicture* background = nullptr;
  std::array<const EditorPicture*, 5> foregrounds{};
  const TextureNameLists* textures = nullptr;  // the renderer's texture names, for the texture slots
  // The process-wide renderer (null when global set-up made none): the
  // preview, the thumbnails and the GPU preferences use it.
  FlareRenderer* renderer = nullptr;
  // The occlusion the preview applies over a background (null: none).
  PreviewOcclusion occlusion = nullptr;
};

// Builds the editor window over `session.parent`, runs it modally and returns
// 0 when the user accepts, 1 when they cancel. The preferences are written
// after the window has closed, whatever the answer; the window is deleted
// before returning. A window that faults (or runs out of memory) while it is
// being built is deleted again at once and the answer is 1, nothing written.
int RunFlareEditor(const EditorSession& session);

// Global set-up's reading of the preferences file "LumivanePref.dat" in
// `dataFolder` (UTF-8), which editor windows then also read and write: only
// the records that belong to no window, the renderer's two GPU switches
// (into `renderer`, when there is one) and the presets folder. False, and
// nothing changed, when there is no readable preferences file.
bool ReadGlobalPreferences(const char* dataFolder, FlareRenderer* renderer);

// The data folder in a Documents folder (as the shell gives it): UTF-8
// Documents\Tarnwell\Lumivane; empty without a Documents folder.
std::string DataFolderIn(const std::wstring& documents);
// The default presets folder of a data folder (UTF-8): the data folder,
// a backslash and "Lumivane Presets". Global set-up's default and the
// preferences window's Reset are both spelled by it.
std::string PresetsFolderIn(const std::string& dataFolder);

// The presets folder the editor uses until the preferences name another
// (UTF-8). A path of 512 bytes or more is refused and the folder stays as
// it was.
void SetDefaultPresetsFolder(const char* utf8);
// Whether a presets folder is set (a default, or the preferences' own).
bool HasPresetsFolder();

// The start-up splash, centred over the host's window and painted once
// before this returns; it gets no messages afterwards. Returns what
// CloseSplashScreen takes.
void* ShowSplashScreen(HWND hostWindow);
// Closes and deletes the splash; null is accepted.
void CloseSplashScreen(void* splash);

// The About window over the host's window, run modally until a click on it
// closes it or "More Info" replaces it with the System Info window.
// `renderer` (may be null) gives the GPU's state.
void RunAboutWindow(HWND hostWindow, const FlareRenderer* renderer);
