// The "Save Preset" dialog: where in the "Lens Dadova" tree a preset goes,
// and its name. Writing the file, asking before overwriting and refreshing
// the browser after a save stay with the caller.
//
// The dialog lists its own copy of the browser's folder tree: the browser's
// loader may replace the catalogue while the dialog is open (a rescan), and
// rows must never point into a tree that is freed under them. A folder made
// with NEW FOLDER joins that copy at once and the browser's catalogue when
// its loader, restarted as the dialog closes, has read the disk again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "wintk/tw_object.h"

class LVPanelOwner;
class LVScrollBar;
class LVTextControl;
struct PresetFolder;
struct TWKeyEvent;

// One row of the folder list: a folder of the dialog's tree, indented by
// its depth (0 for "Lens Dadova").
class LVFolderItem : public TWPanel {
 public:
  LVFolderItem(TWObject* list, PresetFolder* shownFolder, int rowDepth);

  void OnPaint() override;
  void OnMouse(int code) override;

  PresetFolder* folder;  // a node of the dialog's own tree
  int depth;
  bool hover = false;
  bool selected = false;
};

class LVFolderSelect : public TWWindow {
 public:
  // Ids of the buttons, which are also the dialog's results.
  enum Button : int { kOk = 0, kCancel = 1, kNewFolder = 2 };
  static constexpr int kNameCharacters = 24;
  static constexpr int kRowHeight = 20;

  // Over `owner`, listing `tree` (the dialog keeps it; null or a root
  // without sub-folders: "Lens Dadova" with its "_Custom Presets").
  // `editorWindow` reaches the browser.
  LVFolderSelect(TWWindow* owner, LVPanelOwner* editorWindow, std::unique_ptr<PresetFolder> tree);
  ~LVFolderSelect() override;

  void OnPaint() override;
  void OnFirstActivate() override;
  void OnKeyHook(TWKeyEvent& event) override;
  bool CanClose() override;
  static void OnButton(TWObject* owner, int code);
  static void OnItem(TWObject* owner, int code);

  std::string GetPresetName() const { return presetName; }
  // "<presets folder>/Lens Dadova/.../" of the selected row.
  std::string SelectedFolderPath() const;

  LVPanelOwner* editor;
  bool folderCreated = false;
  LVFolderItem* selected = nullptr;
  LVTextControl* nameEntry = nullptr;
  TWPanel* viewport = nullptr;
  TWPanel* list = nullptr;
  LVScrollBar* scrollBar = nullptr;
  std::vector<LVFolderItem*> rows;  // in list order
  std::string folderPath;           // after OK: the chosen folder, ending with "/"
  std::string presetName;           // after OK or CANCEL: the name entry's text

 private:
  void AddRows(PresetFolder* folder, int depth);
  void MakeFolder();
  void LayOutRows(int width);
  // The browser shows a folder made here only after a rescan: once, when
  // the dialog ends however it ends.
  void RestartBrowserIfFolderMade();

  std::unique_ptr<PresetFolder> tree_;
  bool browserRestarted_ = false;
};

// Why a folder named `name` cannot be made in the folder `parentPath`
// (ending with "/"), as the message that tells the user; empty when it
// can. The name must be one file name that means the same everywhere
// (IsValidPresetName) and the new path must fit 511 bytes.
std::string NewFolderRefusal(const std::string& parentPath, const std::string& name);

// The stack panel's "Save Preset": runs the dialog over the editor window
// on a copy of the browser's folder tree. 0 on OK with `*folderPath` the
// chosen folder (ending in "/") and `*presetName` the typed name (never
// empty); 1 on cancel or the close box with both left as they were.
int ChoosePresetFolder(LVPanelOwner* editor, std::string* folderPath, std::string* presetName);
