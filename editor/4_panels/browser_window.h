// The Browser panel's content: the preset catalogue shown as tiles in three
// categories (0 the "Lens Dadova" folder tree, 2 the built-in element types,
// 3 the custom objects), the tab strip, the "Basic"/"Custom" buttons and the
// breadcrumb of the shown folder.
//
// The catalogue is rebuilt by a worker (editor/4_panels/preset_loader.h) that
// scans a copy of the presets folder into a new catalogue of its own; the
// thumbnail timer takes the finished catalogue over (or, when a menu or
// modal loop held it back, the end of that loop), re-finds the shown
// folder by its names and rebuilds the tiles, and only then frees the old
// catalogue. The user-interface thread therefore never waits for a scan, and
// a slow folder never freezes the host.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "editor/1_core/preset_catalogue.h"
#include "editor/2_controls/control_base.h"
#include "editor/4_panels/panel_contents.h"
#include "wintk/timer.h"

class LVPanelOwner;
class LVButton;
class LVFolderButton;
class LVScrollBar;
class PresetLoader;
class PresetStore;

// The store every browser scans and changes files through; null: the
// platform's own. Tests put a slower or failing one here.
extern PresetStore* PresetStoreOverride;

class LVBrowserWindow : public LVContentPanel, public LVScroll {
 public:
  LVBrowserWindow(TWObject* parent, LVPanelOwner* editorWindow);
  // Stops the worker and waits a bounded time for it to end.
  ~LVBrowserWindow() override;

  // Makes the three preset folders (one level each, failures ignored) and
  // starts a scan of the presets folder as it is now. A scan still running
  // is told to stop; its result is dropped. Returns at once: the new
  // catalogue is shown when it is complete.
  void StartLoader();
  // Rebuilds the tiles (and, in category 0, the breadcrumb) of a category
  // (-1 means 2) from the current catalogue.
  void ShowCategory(int shownCategory);
  void Relayout();
  // A copy of the "Lens Dadova" folder tree (names and structure, no
  // entries) as the browser shows it now.
  std::unique_ptr<PresetFolder> CopyPresetFolderTree();
  // Waits at most `maxWaitMs` for a running scan and shows its catalogue;
  // true when no scan is pending afterwards (for pictures and tests).
  bool FinishPendingScan(int maxWaitMs);
  // Whether a scan has been started and its catalogue not yet taken over.
  bool ScanPending() const;
  // Renders every missing thumbnail of the shown tiles now.
  void RenderShownThumbnails();
  bool ShownThumbnailsDone();

  // File operations of the tiles: each asks first and reports a failure.
  void DeletePreset(PresetEntry* entry, bool isCustomObject);
  void DeleteFolder(PresetFolder* folder);
  void RenameEntry(PresetEntry* entry, bool isCustomObject);
  // Applies an entry's flare through the stack panel: replace for a preset
  // press, append otherwise.
  void ApplyEntry(PresetEntry* entry, bool replace);

  void OnPaint() override;
  void OnMouse(int code) override;
  void OnSize() override;
  void OnTimer(int timerId) override;
  void OnWheel(int delta) override;

  static void OnCategoryButton(TWObject* owner, int code);
  static void OnCrumbButton(TWObject* owner, int code);
  static void OnFolderTile(TWObject* owner, int code);
  static void OnPresetTile(TWObject* owner, int code);

  // -1 until the first ShowCategory, then 0, 2 or 3.
  int category = -1;
  std::unique_ptr<PresetCatalogue> catalogue;
  PresetFolder* currentFolder = nullptr;  // a node of catalogue->root's tree
  TWTimer thumbnailTimer{this, 5002};
  TWTimer rebuildTimer{this, 5001};
  LVButton* basicButton = nullptr;
  LVButton* customButton = nullptr;
  TWBitmap presetTabIcon;
  TWBitmap objectsTabIcon;
  std::vector<LVFolderButton*> crumbs;  // the root's first
  bool crumbsTruncated = false;
  TWPanel* viewport = nullptr;
  TWPanel* content = nullptr;
  LVScrollBar* scrollBar = nullptr;
  std::array<int, 4> scrollPos{};
  // Entries and folders taken out of the catalogue by a delete, kept until
  // the deferred rebuild has replaced the tiles that point at them.
  std::vector<std::unique_ptr<PresetEntry>> retiredEntries;
  std::vector<std::unique_ptr<PresetFolder>> retiredFolders;
  // The category timer 5001 shows, and whether a rebuild waits for it
  // (timer 5001 otherwise takes over a finished scan).
  int pendingCategory = 0;
  bool rebuildPending = false;

 private:
  PresetStore& Store();
  // Whether a tile operation, a menu or a modal loop over the editor runs:
  // nothing may replace the catalogue or the tiles then.
  bool InNestedLoop();
  // Takes over a finished scan's catalogue and shows it; true when it did.
  bool AdoptFinishedScan();
  // The finished scan's catalogue becomes the current one (the shown folder
  // found again by its names); the old one is handed back, null when no
  // scan had finished.
  std::unique_ptr<PresetCatalogue> SwapInFinishedScan();
  void RenderOneThumbnail();
  void RenderThumbnail(PresetEntry* entry);
  void BuildBreadcrumb();
  void CloseCrumbs();
  void DeferRebuild(int shownCategory);

  std::unique_ptr<PresetLoader> loader;
  bool scanJustStarted = false;
  // Tile operations on the stack (a modal question may run inside one).
  // This browser's own: a fault inside an operation skips the scope that
  // counts it down, and the crash guard then ends the editor, and this
  // browser with it; a count shared by the process would stay up and hold
  // every later browser's rebuilds back for good.
  int tileOperations = 0;
};
