// The editor window as its panels, and the dialogs over the browser's tree,
// see it.
//
// The panels reach each other and what the window keeps for all of them
// (the element clipboard, the renderer, the document) through this base of
// the window, and ask it for the commands that belong to the window: its
// menus, duplicating an element, the default layout, and the "Save Preset"
// dialog, which sits in a layer above the panels because it lists the
// browser's folder tree. The editor window (DadovaInterface) implements it.
#pragma once

#include <string>

#include "editor/2_controls/control_owner.h"
#include "engine/flare_document.h"

class LVBrowserWindow;
class LVEditorWindow;
class LVPreviewWindow;
class LVStackWindow;
class TextureNameLists;
struct FlareRenderer;

class LVPanelOwner : public LVControlOwner {
 public:
  using LVControlOwner::LVControlOwner;

  // Shows menu `menu` below its bar item (`itemPosition`, `itemSize` in this
  // window's client coordinates) and runs the chosen command.
  virtual void ShowMenu(TWObject* bar, int menu, TWPoint itemPosition, TWSize itemSize) = 0;
  // A copy of the selected element right after it (nothing without one).
  virtual void DuplicateElement() = 0;
  // The default docking layout; the window's own geometry stays.
  virtual void ResetWindowLayout() = 0;
  // Runs the "Save Preset" dialog over the window: 0 on OK with the chosen
  // folder and the typed name, 1 on cancel (see ChoosePresetFolder in
  // editor/5_browser_dialogs/folder_select.h).
  virtual int ChoosePresetFolder(std::string* folderPath, std::string* presetName) = 0;

  bool elementClipboardFull = false;
  FlareElement elementClipboard;
  // The renderer's texture names, which the texture slots list (none: empty).
  const TextureNameLists* textureLists = nullptr;
  // The process-wide renderer; null in tests that build the editor alone.
  FlareRenderer* renderer = nullptr;
  LVPreviewWindow* previewWindow = nullptr;
  LVStackWindow* stackWindow = nullptr;
  LVEditorWindow* editorWindow = nullptr;
  LVBrowserWindow* browserWindow = nullptr;
  // The flare under edit (the caller's copy).
  Flare* document = nullptr;
};
