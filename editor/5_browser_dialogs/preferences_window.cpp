/*
 * Builds a modal window whose check boxes write into the window's own int32_t copies of the
 * settings. The constructor loads these copies from the editor's preference globals and the
 * renderer's GPU state. "Change" and "Reset" only update the copied `presetsPath` and repaint.
 * "OK" runs ApplyChanges, which writes the preferences back, copies a changed path into
 * `presetsFolder`, calls `restartBrowser`, and then updates the renderer's GPU switches,
 * restarting the GPU where needed. "CANCEL" closes with result 1 and applies nothing.
 */
#include "editor/5_browser_dialogs/preferences_window.h"

#include <windows.h>

#include <cstring>
#include <memory>

#include "editor/1_core/editor_settings.h"
#include "editor/2_controls/choice_controls.h"
#include "editor/2_controls/system_button.h"
#include "editor/3_dialogs/popup_dialog.h"
#include "editor/4_panels/browser_window.h"
#include "editor/4_panels/panel_owner.h"
#include "editor/4_panels/preview_window.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/renderer.h"
#include "twsdk/ui/core/paths.h"
#include "twsdk/ui/platform/files.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/utilities.h"

namespace {

constexpr TWSize kClientSize{400, 310};
// These two enums share the values 0 and 1. Ids only need to differ among buttons that share a
// handler, and each pair has its own handler.
enum PathButton : int { kChange = 0, kReset = 1 };
enum ApplyButton : int { kOk = 0, kCancel = 1 };

// The editor's default presets folder, spelled through the Documents
// folder as global set-up spells it.
std::string DefaultPresetsPath() { return PresetsFolderIn(DataFolderIn(twsdk::ui::documents_folder())); }

// Does nothing when there is no editor or no browser.
void RestartEditorBrowser(LVPanelOwner* editor) {
  LVBrowserWindow* browser = editor ? editor->browserWindow : nullptr;
  if (!browser) return;
  browser->StartLoader();
  // The loader gets going before the category waits for it.
  Sleep(10);
  browser->ShowCategory(browser->category);
}

// Drops the renderer's GPU and starts it again, the preview drawing on the
// CPU path until the editor window closes.
void RestartGpu(LVPanelOwner* editor, FlareRenderer* renderer, bool switchOn) {
  // The preview's GPU flag is cleared before the GPU is released. Switching on stores
  // InitGpuContext's status, and switching off stores kGpuSwitchedOff.
  if (editor && editor->previewWindow) editor->previewWindow->gpu = false;
  ReleaseGpu(renderer);
  renderer->gpu.status = switchOn ? InitGpuContext(renderer) : kGpuSwitchedOff;
}

}  // namespace

LVPreferences::LVPreferences(LVPanelOwner* editorWindow)
    : TWWindow(editorWindow, {0, 0}, kClientSize, "Preferences", 0),
      owner(editorWindow),
      renderer(editorWindow ? editorWindow->renderer : nullptr),
      browseFolder(&BrowseForPresetsFolder),
      restartBrowser([editorWindow] { RestartEditorBrowser(editorWindow); }) {
  CenterOnParent();
  // OK and CANCEL sit 38 pixels above the bottom; with the 310-pixel client height, that is y 272.
  const int hc = GetClientSize().height;

  presetsPath = presetsFolder;
  showAnimation = PrefShowAnimation ? 1 : 0;
  defaultBlendScreen = PrefDefaultBlendScreen ? 1 : 0;
  useHostColorPicker = PrefUseHostColorPicker ? 1 : 0;
  reinitializeGpu = 0;
  // Without a renderer, both GPU boxes start unticked and ApplyChanges skips the GPU part.
  checkGpuErrors = renderer && renderer->gpu.selfTest ? 1 : 0;
  disableGpu = renderer && renderer->gpu.disabled ? 1 : 0;

  const struct {
    TWPoint position;
    TWSize size;
    const char* label;
    int id;
    TWMouseHandler handler;
  } buttons[] = {
      {{100, 16}, {55, 20}, "Change", kChange, &LVPreferences::ResetPresetsPath},
      {{170, 16}, {55, 20}, "Reset", kReset, &LVPreferences::ResetPresetsPath},
      {{170, hc - 38}, {78, 32}, "OK", kOk, &LVPreferences::Apply},
      {{260, hc - 38}, {78, 32}, "CANCEL", kCancel, &LVPreferences::Apply},
  };
  for (const auto& b : buttons) {
    auto* button = new LVSystemButton(this, b.position, b.size, b.label);
    button->mouseHandler = b.handler;
    button->handlerOwner = this;
    button->id = b.id;
  }

  // The reinitialize box is offered only for a status from 1000 to 1999. For example, a status of
  // 1500 shows it, and 2000 or 0 hides it.
  const int32_t gpuStatus = renderer ? renderer->gpu.status : 0;
  const bool offerReinitialize = renderer && gpuStatus >= kFirstFrameFailure && gpuStatus <= kLastFrameFailure;
  const struct {
    int y;
    const char* label;
    int32_t* value;
    bool shown;
  } boxes[] = {
      {81, "Reset windows", &resetWindows, true},
      {106, "Show animation in preview window", &showAnimation, true},
      {131, "Default blend mode to Screen", &defaultBlendScreen, true},
      {156, "Use After Effects color picker", &useHostColorPicker, true},
      {181, "Check for GPU render errors", &checkGpuErrors, true},
      {206, "Disable GPU rendering", &disableGpu, true},
      {231, "Reinitialize GPU", &reinitializeGpu, offerReinitialize},
  };
  for (const auto& b : boxes) {
    if (!b.shown) continue;
    // Each box gets a pointer to its field, which is the value ApplyChanges reads later.
    auto* box = new LVCheckBox(this, {20, b.y}, {85, 15}, b.value, nullptr, b.label, owner);
    box->SetClientSize({210, 15});
    if (b.value == &reinitializeGpu) reinitializeBox = box;
  }
}

void LVPreferences::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width, h = size.height;
  painter.SetFillColor({30, 31, 34, 255});
  painter.FillRect(0, 0, w, h);
  painter.SetFillColor({46, 48, 51, 255});
  painter.FillRect(0, h - 46, w, 60);
  const struct {
    int y;
    TWColor color;
  } lines[] = {{h - 47, {118, 118, 118, 255}}, {h - 48, {35, 35, 35, 255}}, {h - 49, {37, 41, 44, 255}}};
  for (const auto& line : lines) {
    painter.SetOutlineColor(line.color);
    painter.DrawLine(0, line.y, w, line.y);
  }
  painter.SetFont("Verdana", 10, 0);
  painter.SetTextColor({255, 255, 255, 255});
  painter.DrawText("Presets path:", 20, 20, 0, 0, 0);
  painter.SetTextColor({197, 197, 197, 255});
  // Clips the path text to a band from y 35 to y 75, so a long path stays above the first check
  // box at y 81.
  painter.graphics->SetClip(Gdiplus::Rect(20, 35, w - 30, 40));
  painter.DrawText(presetsPath, 20, 40, w - 40, 40, 0);
  painter.graphics->ResetClip();
}

void LVPreferences::ResetPresetsPath(TWObject* handlerOwner, int code) {
  if (code != kTWLeftDown) return;
  auto* window = static_cast<LVPreferences*>(handlerOwner);
  std::string chosen;
  if (window->lastSenderId == kReset)
    chosen = DefaultPresetsPath();
  else if (window->browseFolder)
    chosen = window->browseFolder(window, window->presetsPath);
  // A cancelled picker, or one that is not set, gives an empty string, and the path stays as it
  // was.
  if (chosen.size() >= kPresetsFolderBytes) {
    // The folder setting holds 511 bytes; a cut path would name another
    // folder, so the choice is refused whole.
    Tell(window, "Presets Path",
         "The path of the chosen folder is too long.\n\nPlease choose a folder with a shorter path.");
  } else if (!chosen.empty()) {
    window->presetsPath = chosen;
  }
  // Repaints so the path line shows the current choice.
  InvalidateRect(window->hwnd, nullptr, FALSE);
}

void LVPreferences::Apply(TWObject* handlerOwner, int code) {
  if (code != kTWLeftDown) return;
  auto* window = static_cast<LVPreferences*>(handlerOwner);
  // CANCEL only sets the result, so the edited copies are simply dropped.
  if (window->lastSenderId == kCancel) {
    window->result = 1;
  } else {
    window->ApplyChanges();
    window->result = 0;
  }
  window->Close();
}

void LVPreferences::ApplyChanges() {
  PrefShowAnimation = showAnimation != 0;
  PrefDefaultBlendScreen = defaultBlendScreen != 0;
  PrefUseHostColorPicker = useHostColorPicker != 0;

  if (presetsPath != presetsFolder) {
    // The copy includes the terminator. ResetPresetsPath only stores paths shorter than
    // kPresetsFolderBytes, and the starting value came from `presetsFolder` itself.
    std::memcpy(presetsFolder, presetsPath.c_str(), presetsPath.size() + 1);
    if (restartBrowser) restartBrowser();
  }

  if (renderer) {
    GpuState& gpu = renderer->gpu;
    // The warning appears only when error checking is being turned on; the new value is still
    // stored right away.
    if (checkGpuErrors && !gpu.selfTest)
      Tell(this, "Warning", "Please restart After Effects to enable GPU error checking.");
    gpu.selfTest = checkGpuErrors ? 1 : 0;

    const uint8_t disable = disableGpu ? 1 : 0;
    // The GPU restarts only when the disable switch actually changed.
    if (disable != gpu.disabled) {
      gpu.disabled = disable;
      RestartGpu(owner, renderer, !disable);
    }
    // A second restart, with the GPU on, follows when Reinitialize was ticked, or when the status
    // is a self-test verdict (2000 or above) and error checking is now off.
    if (reinitializeGpu || (gpu.status >= kFirstSelfTestVerdict && !checkGpuErrors))
      RestartGpu(owner, renderer, true);
  }

  // The window layout is reset last, after all the settings have been written.
  if (resetWindows && owner) owner->ResetWindowLayout();
}

void RunPreferencesWindow(LVPanelOwner* editor) {
  // The window is destroyed when the function returns, and the modal result is ignored.
  auto window = std::make_unique<LVPreferences>(editor);
  window->RunModal();
}
