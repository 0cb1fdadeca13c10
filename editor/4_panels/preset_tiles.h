// The preset browser's tiles: LVPresetObject (one catalogue entry, also the
// texture browser's tile), LVFolderObject (a sub-folder, or the ".." tile)
// and LVFolderButton (one breadcrumb).
//
// A tile reports presses like any toolkit object: the creator sets its
// mouseHandler, handlerOwner and id, and the dispatcher calls the handler
// with the mouse code after the tile's own OnMouse. Deleting and renaming
// go to the browser the creator gives the tile (none in the texture
// browser).
#pragma once

#include <string>

#include "editor/1_core/preset_catalogue.h"
#include "editor/2_controls/control_base.h"
#include "wintk/timer.h"
#include "wintk/tw_object.h"

class LVBrowserWindow;
class LVButton;

constexpr TWSize kPresetTileSize{175, 125};

class LVPresetObject : public TWPanel, public LVParent {
 public:
  // A deletable tile (isPreset or isCustomObject) gets a delete button. While
  // the entry's thumbnail is not done the tile polls it every 50 ms.
  LVPresetObject(TWObject* contentPanel, PresetEntry* presetEntry, TWSize size, bool isPreset, bool isCustomObject,
                 bool isFlare);
  ~LVPresetObject() override;

  void OnPaint() override;
  void OnMouse(int code) override;
  void OnTimer(int timerId) override;
  void PaintChildBackground(TWPainter& childPainter, TWPoint childPosition, TWSize childSize) override;
  static void OnDeleteButton(TWObject* owner, int code);

  PresetEntry* entry;  // not owned
  LVButton* deleteButton = nullptr;
  bool hover = false;
  bool selected = false;  // the texture browser's choice
  bool isCustomObject;
  bool deletable;
  bool isFlare;  // a tile of the preset category
  // Where delete, rename and "Add to Current" go; null: the tile offers none.
  LVBrowserWindow* browser = nullptr;
  TWTimer pollTimer{this, 0};
};

class LVFolderObject : public TWPanel, public LVParent {
 public:
  // isUp: the ".." tile (no folder). A folder with no entries and no
  // sub-folders, other than "_Custom Presets", gets a delete button.
  LVFolderObject(TWObject* contentPanel, const std::string& tileLabel, bool isUp, PresetFolder* shownFolder,
                 LVBrowserWindow* owningBrowser);
  ~LVFolderObject() override;

  void OnPaint() override;
  void OnMouse(int code) override;
  void PaintChildBackground(TWPainter& childPainter, TWPoint childPosition, TWSize childSize) override;
  static void OnDeleteButton(TWObject* owner, int code);

  std::string label;
  PresetFolder* folder;  // not owned; null for ".."
  TWBitmap image;
  LVButton* deleteButton = nullptr;
  bool hover = false;
  LVBrowserWindow* browser;
};

class LVFolderButton : public TWPanel {
 public:
  LVFolderButton(TWObject* browserPanel, TWPoint position, PresetFolder* shownFolder);
  ~LVFolderButton() override;

  void OnPaint() override;
  void OnMouse(int code) override;

  std::string name;
  PresetFolder* folder;  // not owned
  bool hover = false;
  bool truncated = false;  // the name is wider than 100 pixels
};
