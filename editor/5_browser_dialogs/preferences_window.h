// The preferences window `LVPreferences`, run modally over the editor window
// by File > "Preferences": it edits copies of the editor's three
// preferences, the presets folder and the renderer's two GPU switches, and
// changes nothing until "OK".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "wintk/tw_object.h"

class LVPanelOwner;
class LVCheckBox;
struct FlareRenderer;

// Constructs the window, runs it and destroys it; the answer is not used.
void RunPreferencesWindow(LVPanelOwner* editor);

// Renderer status codes at which "Reinitialize GPU" is offered: a failure
// inside a frame.
constexpr int32_t kFirstFrameFailure = 1000;
constexpr int32_t kLastFrameFailure = 1999;
// From here on the GPU self-test turned the GPU down (a different picture,
// or slower than the CPU).
constexpr int32_t kFirstSelfTestVerdict = 2000;

class LVPreferences : public TWWindow {
 public:
  explicit LVPreferences(LVPanelOwner* editorWindow);
  void OnPaint() override;

  // Click callback of "Change" (id 0) and "Reset" (id 1).
  static void ResetPresetsPath(TWObject* owner, int code);
  // Click callback of "OK" (id 0) and "CANCEL" (id 1).
  static void Apply(TWObject* owner, int code);

  // "OK": the copies become the settings.
  void ApplyChanges();

  LVPanelOwner* owner;
  FlareRenderer* renderer;  // the editor's; null when it has none
  std::string presetsPath;
  int32_t showAnimation = 0;
  int32_t defaultBlendScreen = 0;
  int32_t useHostColorPicker = 0;
  int32_t reinitializeGpu = 0;
  int32_t checkGpuErrors = 0;
  int32_t disableGpu = 0;
  int32_t resetWindows = 0;
  LVCheckBox* reinitializeBox = nullptr;  // only while the GPU failed in a frame

  // The folder picker behind "Change" (the shell's unless replaced): the
  // chosen folder, "" when cancelled.
  std::function<std::string(TWObject* owner, const std::string& initialPath)> browseFolder;
  // Makes the browser read the (new) presets folder and show its category
  // again (the editor's browser unless replaced).
  std::function<void()> restartBrowser;
};
