#include "editor/4_panels/browser_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/1_core/browser_layout.h"
#include "editor/1_core/editor_settings.h"
#include "editor/1_core/preset_store.h"
#include "editor/2_controls/picture_button.h"
#include "editor/2_controls/scroll_bar.h"
#include "editor/3_dialogs/popup_dialog.h"
#include "editor/4_panels/browser_pictures.h"
#include "editor/4_panels/flare_bitmap.h"
#include "editor/4_panels/panel_owner.h"
#include "editor/4_panels/preset_loader.h"
#include "editor/4_panels/preset_tiles.h"
#include "editor/4_panels/stack_window.h"
#include "wintk/dispatch.h"
#include "wintk/menu.h"
#include "wintk/painter.h"

PresetStore* PresetStoreOverride = nullptr;

namespace {

constexpr TWColor kPanelGround{30, 31, 34, 255};
constexpr TWColor kTileGround{47, 48, 51, 255};
constexpr TWColor kLabelColor{216, 216, 216, 255};
constexpr int kHeaderHeight = 82;
constexpr int kCrumbRow = 50;
constexpr int kCrumbRootX = 10;
// How long the first ShowCategory after StartLoader waits for the scan: long
// enough for a local folder, short enough that a slow network folder does
// not hold the editor up (its catalogue then arrives with a timer tick).
constexpr int kRestartScanWaitMs = 1000;

// Scheduler intervals: a missing thumbnail of the shown tiles, any other
// missing thumbnail, nothing missing; and while a scan runs.
constexpr int kShownThumbnailMs = 20;
constexpr int kOtherThumbnailMs = 100;
constexpr int kIdleMs = 250;
constexpr int kScanPollMs = 20;

void RedrawWithChildren(TWObject* object) {
  if (object->hwnd)
    RedrawWindow(object->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

TWPoint PointerIn(TWObject* object) {
  POINT pointer{};
  GetCursorPos(&pointer);
  ScreenToClient(object->hwnd, &pointer);
  return {pointer.x, pointer.y};
}

// Keeps the browser from replacing its catalogue or tiles while a tile's
// own operation (with its modal questions) runs on the stack.
class BusyScope {
 public:
  explicit BusyScope(int& counter) : count(counter) { ++count; }
  ~BusyScope() { --count; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int& count;
};

}  // namespace

bool LVBrowserWindow::InNestedLoop() {
  // A menu's or a modal window's loop runs this panel's timers while the
  // window that opened it (a tile, its menu, a dialog over the editor) is
  // still on the stack: replacing the tiles or the catalogue then would
  // return control into freed objects. Every modal loop of the editor
  // disables the window below it.
  if (tileOperations > 0 || TWMenu::AnyOpen()) return true;
  if (editor && editor->hwnd && !IsWindowEnabled(editor->hwnd)) return true;
  HWND top = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  return top && !IsWindowEnabled(top);
}

LVBrowserWindow::LVBrowserWindow(TWObject* parent, LVPanelOwner* editorWindow)
    : LVContentPanel(parent, {400, 200}, editorWindow),
      catalogue(MakeBuiltInCatalogue()),
      loader(std::make_unique<PresetLoader>()) {
  currentFolder = catalogue->root.get();
  LoadBitmapFromMemory(presetTabIcon, kPresetTabIconPng, kPresetTabIconPngBytes);
  LoadBitmapFromMemory(objectsTabIcon, kObjectsTabIconPng, kObjectsTabIconPngBytes);
  viewport = new TWPanel(this, {0, kHeaderHeight}, {5, 5});
  viewport->SetBackgroundColor(kTileGround);
  content = new TWPanel(viewport, {0, 0}, {5, 5});
  content->SetBackgroundColor(kTileGround);
  scrollBar = new LVScrollBar(this, content, {0, kHeaderHeight});

  basicButton = new LVButton(this, nullptr, {53, 50}, kBasicPng, kBasicPngBytes, kBasicOnPng, kBasicOnPngBytes,
                             kBasicHoverPng, kBasicHoverPngBytes);
  customButton = new LVButton(this, nullptr, {132, 50}, kCustomPng, kCustomPngBytes, kCustomOnPng,
                              kCustomOnPngBytes, kCustomHoverPng, kCustomHoverPngBytes);
  basicButton->id = kPresetBuiltIn;
  customButton->id = kPresetCustomObject;
  for (LVButton* button : {basicButton, customButton}) {
    button->mouseHandler = &OnCategoryButton;
    button->handlerOwner = this;
  }
  OnSize();

  StartLoader();
  thumbnailTimer.Start(50, true);
}

LVBrowserWindow::~LVBrowserWindow() {
  thumbnailTimer.Stop();
  rebuildTimer.Stop();
  // The worker shares nothing with the browser but its own state: a scan
  // that does not end in time finishes on its own and frees its result.
  loader->Stop(kLoaderStopWaitMs);
  // Tiles point into the catalogue: they go first.
  Close();
  while (!children.empty()) delete children.front();
}

PresetStore& LVBrowserWindow::Store() { return PresetStoreOverride ? *PresetStoreOverride : NativePresetStore(); }

// --- the catalogue

void LVBrowserWindow::StartLoader() {
  const std::string root = presetsFolder;  // the preferences may change it while the scan runs
  if (!root.empty()) {
    for (const char* below : {"/Lens Dadova/", "/Lens Dadova/_Custom Presets/", "/Custom Objects/"}) {
      const std::string path = root + below;
      if (path.size() <= kMaxPresetPathBytes) Store().MakeFolder(path.substr(0, path.size() - 1));
    }
  }
  scanJustStarted = loader->Start(root, Store(), editor ? editor->textureLists : nullptr);
}

bool LVBrowserWindow::ScanPending() const { return loader->Pending(); }

std::unique_ptr<PresetCatalogue> LVBrowserWindow::SwapInFinishedScan() {
  if (InNestedLoop()) return nullptr;
  std::unique_ptr<PresetCatalogue> fresh = loader->Take();
  if (!fresh) return nullptr;
  const std::vector<std::string> path = FolderPathNames(currentFolder);
  std::unique_ptr<PresetCatalogue> old = std::move(catalogue);
  catalogue = std::move(fresh);
  currentFolder = FindFolderByNames(catalogue->root.get(), path);
  return old;
}

bool LVBrowserWindow::AdoptFinishedScan() {
  if (InNestedLoop() || !loader->Pending() || !loader->Wait(0)) return false;
  if (category != -1) {
    ShowCategory(category);
    return true;
  }
  return SwapInFinishedScan() != nullptr;
}

bool LVBrowserWindow::FinishPendingScan(int maxWaitMs) {
  if (!loader->Pending()) return true;
  loader->Wait(maxWaitMs);
  AdoptFinishedScan();
  return !loader->Pending();
}

std::unique_ptr<PresetFolder> LVBrowserWindow::CopyPresetFolderTree() { return CopyFolderTree(*catalogue->root); }

// --- thumbnails

namespace {

bool Shown(const PresetEntry& entry, int category, const PresetFolder* folder) {
  return entry.kind == category && (category != kPresetFile || entry.folder == folder);
}

}  // namespace

void LVBrowserWindow::RenderThumbnail(PresetEntry* entry) {
  // Set first, as a tile polling the flag repaints only after this returns.
  entry->thumbnailDone = true;
  if (!entry->thumbnail) CreateSolidBitmap(entry->thumbnail, kThumbnailWidth, kThumbnailHeight);
  RenderFlareBitmap(editor ? editor->previewWindow : nullptr, &entry->thumbnail, &entry->flare, false);
}

void LVBrowserWindow::RenderOneThumbnail() {
  PresetEntry* chosen = nullptr;
  int interval = kIdleMs;
  for (const auto& entry : catalogue->entries) {
    if (!entry->thumbnailDone && Shown(*entry, category, currentFolder)) {
      chosen = entry.get();
      interval = kShownThumbnailMs;
      break;
    }
  }
  if (!chosen) {
    for (const auto& entry : catalogue->entries) {
      if (!entry->thumbnailDone) {
        chosen = entry.get();
        interval = kOtherThumbnailMs;
        break;
      }
    }
  }
  if (chosen) RenderThumbnail(chosen);
  if (loader->Pending()) {
    // A finished scan cannot be taken while a menu or modal loop runs:
    // instead of looking again and again, it is taken when the loop ends.
    if (InNestedLoop())
      rebuildTimer.StartWhenLoopEnds(1);
    else
      interval = std::min(interval, kScanPollMs);
  }
  thumbnailTimer.Start(interval, true);
}

void LVBrowserWindow::RenderShownThumbnails() {
  for (const auto& entry : catalogue->entries) {
    if (!entry->thumbnailDone && Shown(*entry, category, currentFolder)) RenderThumbnail(entry.get());
  }
  for (TWObject* child : content->children)
    if (auto* tile = dynamic_cast<LVPresetObject*>(child)) tile->OnTimer(0);
}

bool LVBrowserWindow::ShownThumbnailsDone() {
  for (const auto& entry : catalogue->entries)
    if (!entry->thumbnailDone && Shown(*entry, category, currentFolder)) return false;
  return true;
}

void LVBrowserWindow::OnTimer(int timerId) {
  if (timerId == 5002) {
    // A rebuild that waited for a loop the toolkit does not run (the host's
    // own dialogs) is done at the first tick after it.
    if (rebuildPending && !InNestedLoop())
      ShowCategory(pendingCategory);
    else
      AdoptFinishedScan();
    RenderOneThumbnail();
    return;
  }
  // A deferred rebuild, or a finished scan, waiting for the end of a menu
  // or modal loop: it waits for the next loop end, never on a short timer
  // that would spin on the host's user-interface thread for as long as the
  // loop runs.
  if (InNestedLoop()) {
    rebuildTimer.StartWhenLoopEnds(1);
    return;
  }
  if (rebuildPending)
    ShowCategory(pendingCategory);
  else
    AdoptFinishedScan();
}

void LVBrowserWindow::DeferRebuild(int shownCategory) {
  // The press that asked for it is still being handled by a tile or crumb
  // the rebuild deletes.
  pendingCategory = shownCategory;
  rebuildPending = true;
  rebuildTimer.Stop();
  rebuildTimer.Start(1, true);
}

// --- the view

void LVBrowserWindow::ShowCategory(int shownCategory) {
  // Right after StartLoader (every caller shows a category then) a scan of
  // a local folder is about to end: waiting a little shows its result at
  // once; a slow folder's result comes with a later timer tick. Inside a
  // menu or modal loop (a dialog that restarts the scan) the result could
  // not be taken: nothing waits for it, and it is taken when the loop ends.
  if (scanJustStarted) {
    if (InNestedLoop())
      rebuildTimer.StartWhenLoopEnds(1);
    else
      loader->Wait(kRestartScanWaitMs);
  }
  scanJustStarted = false;
  rebuildPending = false;
  // Freed at the end, once no tile or crumb points into it.
  std::unique_ptr<PresetCatalogue> old = SwapInFinishedScan();
  if (category != -1) scrollPos[size_t(ScrollSlot(category))] = -content->GetPosition().y;
  category = ScrollSlot(shownCategory);
  if (category != kPresetFile) {
    basicButton->selected = category == kPresetBuiltIn ? 1 : 0;
    customButton->selected = category == kPresetCustomObject ? 1 : 0;
  }
  SuspendRedraw();
  while (!content->children.empty()) delete content->children.front();

  int tileId = 0;
  const std::vector<PresetEntry*>* considered = nullptr;
  std::vector<PresetEntry*> all;
  if (category == kPresetFile) {
    if (currentFolder->parent) {
      auto* up = new LVFolderObject(content, "..", true, nullptr, this);
      up->id = -1;
      up->mouseHandler = &OnFolderTile;
      up->handlerOwner = this;
    }
    for (const auto& child : currentFolder->children) {
      char label[600];
      std::snprintf(label, sizeof label, "%s (%d)", child->name.c_str(), int(child->entries.size()));
      auto* tile = new LVFolderObject(content, label, false, child.get(), this);
      tile->id = tileId++;
      tile->mouseHandler = &OnFolderTile;
      tile->handlerOwner = this;
    }
    considered = &currentFolder->entries;
  } else {
    for (const auto& entry : catalogue->entries) all.push_back(entry.get());
    considered = &all;
  }
  tileId = 0;
  for (PresetEntry* entry : *considered) {
    if (entry->kind != category) continue;
    auto* tile = new LVPresetObject(content, entry, kPresetTileSize, category == kPresetFile,
                                    category == kPresetCustomObject, category == kPresetFile);
    tile->browser = this;
    tile->id = tileId++;
    tile->mouseHandler = &OnPresetTile;
    tile->handlerOwner = this;
  }
  basicButton->Show(category > 1);
  customButton->Show(category > 1);

  Relayout();
  content->SetPosition({0, -scrollPos[size_t(category)]});
  scrollBar->ScrollBy(0);  // a shorter grid may leave the tiles scrolled past their end

  CloseCrumbs();
  if (category == kPresetFile) BuildBreadcrumb();
  ResumeRedraw();
  RedrawWithChildren(this);
  // Every tile and crumb is new: nothing refers to what deletes took out.
  retiredEntries.clear();
  retiredFolders.clear();
  old.reset();
}

void LVBrowserWindow::Relayout() {
  const int32_t width = viewport->GetClientSize().width;
  const TileGrid grid = ComputeTileGrid(width, int32_t(content->children.size()));
  content->SetClientSize({width, grid.contentHeight});
  for (size_t i = 0; i < content->children.size(); ++i) {
    const TilePlace place = TilePosition(grid, int32_t(i));
    content->children[i]->SetPosition({place.x, place.y});
  }
  scrollBar->UpdateGeometry();
}

void LVBrowserWindow::CloseCrumbs() {
  // Crumbs are only rebuilt from here or a deferred rebuild, never inside
  // their own press, so they can go at once.
  for (LVFolderButton* crumb : crumbs) delete crumb;
  crumbs.clear();
  crumbsTruncated = false;
}

void LVBrowserWindow::BuildBreadcrumb() {
  auto* root = new LVFolderButton(this, {kCrumbRootX, kCrumbRow}, catalogue->root.get());
  crumbs.push_back(root);
  std::vector<LVFolderButton*> made;
  std::vector<int32_t> widths;
  for (PresetFolder* node = currentFolder; node && node->parent; node = node->parent) {
    auto* crumb = new LVFolderButton(this, {0, kCrumbRow}, node);
    made.push_back(crumb);
    widths.push_back(crumb->GetClientSize().width);
  }
  const CrumbFit fit = FitCrumbs(kCrumbRootX, root->GetClientSize().width, widths);
  crumbsTruncated = fit.truncated;
  for (size_t i = 0; i < made.size(); ++i) {
    if (int32_t(i) >= fit.kept) {
      delete made[i];
      continue;
    }
    made[i]->SetPosition({fit.x[i], kCrumbRow});
    crumbs.push_back(made[i]);
  }
  for (LVFolderButton* crumb : crumbs) {
    crumb->mouseHandler = &OnCrumbButton;
    crumb->handlerOwner = this;
    crumb->Show(true);
  }
}

// --- clicks

void LVBrowserWindow::OnMouse(int code) {
  if (code != kTWLeftDown) return;
  const TWPoint at = PointerIn(this);
  if (at.y >= 40) return;
  const int shown = CategoryForTabPress(GetClientSize().width, at.x, category);
  if (shown >= 0) ShowCategory(shown);
}

void LVBrowserWindow::OnCategoryButton(TWObject* owner, int code) {
  auto* self = static_cast<LVBrowserWindow*>(owner);
  if (code != kTWLeftDown || self->lastSenderId == self->category) return;
  self->ShowCategory(self->lastSenderId);
}

void LVBrowserWindow::OnCrumbButton(TWObject* owner, int code) {
  auto* self = static_cast<LVBrowserWindow*>(owner);
  auto* crumb = dynamic_cast<LVFolderButton*>(self->lastSender);
  if (code != kTWLeftDown || !crumb || !crumb->folder) return;
  self->currentFolder = crumb->folder;
  self->DeferRebuild(kPresetFile);
}

void LVBrowserWindow::OnFolderTile(TWObject* owner, int code) {
  auto* self = static_cast<LVBrowserWindow*>(owner);
  auto* tile = dynamic_cast<LVFolderObject*>(self->lastSender);
  if (code != kTWLeftDown || !tile) return;
  if (tile->id == -1 || !tile->folder) {
    if (self->currentFolder->parent) self->currentFolder = self->currentFolder->parent;
  } else {
    self->currentFolder = tile->folder;
  }
  self->DeferRebuild(kPresetFile);
}

void LVBrowserWindow::OnPresetTile(TWObject* owner, int code) {
  auto* self = static_cast<LVBrowserWindow*>(owner);
  auto* tile = dynamic_cast<LVPresetObject*>(self->lastSender);
  // A double-click's second press comes as code 3: one application only.
  if (code != kTWLeftDown || !tile || !tile->entry) return;
  self->ApplyEntry(tile->entry, self->category == kPresetFile);
}

void LVBrowserWindow::ApplyEntry(PresetEntry* entry, bool replace) {
  if (!entry || !editor || !editor->stackWindow) return;
  BusyScope busy(tileOperations);
  editor->stackWindow->ApplyFlare(&entry->flare, replace);
}

void LVBrowserWindow::OnWheel(int delta) {
  if (scrollBar) scrollBar->ScrollBy(delta / 12);
}

// --- file operations

void LVBrowserWindow::DeletePreset(PresetEntry* entry, bool isCustomObject) {
  if (!entry) return;
  BusyScope busy(tileOperations);
  const char* question = isCustomObject ? "Are you sure you want to delete this custom object?"
                                        : "Are you sure you want to delete this preset?";
  if (!AskYesNo(editor, "Confirm Delete", question, false)) return;
  const std::string path = entry->dir + entry->fileName;
  if (entry->fileName.empty() || path.size() > kMaxPresetPathBytes || !Store().RemoveFile(path)) {
    Tell(editor, "Failed", isCustomObject ? "Failed to delete the custom object.\nIt might be in use."
                                          : "Failed to delete the preset.\nIt might be in use.");
    return;
  }
  if (std::unique_ptr<PresetEntry> gone = catalogue->Remove(entry)) retiredEntries.push_back(std::move(gone));
  DeferRebuild(category);
}

void LVBrowserWindow::DeleteFolder(PresetFolder* folder) {
  if (!folder) return;
  BusyScope busy(tileOperations);
  if (!AskYesNo(editor, "Confirm Delete", "Are you sure you want to delete this folder?", false)) return;
  const std::string path = FolderDiskPath(*catalogue, folder);
  if (path.empty() || !Store().RemoveEmptyFolder(path)) {
    Tell(editor, "Failed", "Failed to delete folder.\nFolder might not be empty.");
    return;
  }
  if (std::unique_ptr<PresetFolder> gone = catalogue->RemoveFolder(folder)) retiredFolders.push_back(std::move(gone));
  DeferRebuild(kPresetFile);
}

void LVBrowserWindow::RenameEntry(PresetEntry* entry, bool isCustomObject) {
  if (!entry || entry->fileName.empty()) return;
  BusyScope busy(tileOperations);
  std::string name = entry->name;
  if (!AskName(editor, isCustomObject ? kNameCustomObject : kNamePreset, name) || name == entry->name) return;
  const std::string refusal = RenameRefusal(*entry, name);
  if (!refusal.empty()) {
    Tell(editor, "Invalid Name", refusal);
    return;
  }
  const std::string newFile = RenamedFileName(*entry, name);
  if (Store().FileExists(entry->dir + newFile)) {
    Tell(editor, "Invalid Name", "Preset name already exists.");
    return;
  }
  if (!Store().RenameFile(entry->dir + entry->fileName, entry->dir + newFile)) {
    Tell(editor, "Failed", "Failed to rename the file.\nIt might be in use.");
    return;
  }
  entry->name = PresetDisplayName(newFile);
  entry->fileName = newFile;
  RedrawWithChildren(this);
}

// --- painting and size

void LVBrowserWindow::OnSize() {
  const TWSize size = GetClientSize();
  const int32_t height = std::max(size.height - kHeaderHeight, 5);
  const int32_t width = std::max(size.width - kScrollBarWidth, 5);
  viewport->SetPosition({0, kHeaderHeight});
  viewport->SetClientSize({width, height});
  scrollBar->SetPosition({width, kHeaderHeight});
  scrollBar->SetClientSize({kScrollBarWidth, height});
  if (category != -1) {
    Relayout();
    scrollBar->ScrollBy(0);
  } else {
    content->SetClientSize({width, height});
  }
}

void LVBrowserWindow::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width, d = TabWidth(w);
  painter.SetFillColor(kPanelGround);
  painter.FillRect(0, 0, w, size.height);

  const bool objectsActive = category == kPresetBuiltIn || category == kPresetCustomObject;
  const TWColor activeFill{20, 100, 150, 255}, activeLine{67, 132, 172, 255};
  const TWColor otherFill{60, 65, 70, 255}, otherLine{98, 103, 107, 255};
  painter.SetFillColor(objectsActive ? activeFill : otherFill);
  painter.FillRect(0, 0, d, 40);
  painter.SetFillColor(objectsActive ? otherFill : activeFill);
  painter.FillRect(d, 0, d, 40);
  painter.SetFillColor({0, 0, 0, 0});
  painter.SetOutlineColor(objectsActive ? activeLine : otherLine);
  painter.DrawLine(0, 0, d - 1, 0);
  painter.SetOutlineColor(objectsActive ? otherLine : activeLine);
  painter.DrawLine(d, 0, 2 * d - 1, 0);

  painter.SetFont("Arial", 11, kTWBold);
  painter.SetTextColor(kLabelColor);
  const int textLeft = 10 + (20 - d / 10) / 4;
  const bool narrow = d < 155;
  painter.DrawText(narrow ? "OBJECTS" : "LENS OBJECTS", textLeft, 0, d, 40, kTWTextCenter | kTWTextMiddle);
  painter.DrawText(narrow ? "BROWSER" : "PRESET BROWSER", textLeft + d, 0, d, 40, kTWTextCenter | kTWTextMiddle);
  painter.DrawImage(objectsTabIcon.get(), {d / 10 - 8, 6}, {0, 0});
  painter.DrawImage(presetTabIcon.get(), {d + d / 10 - 3, 8}, {0, 0});

  painter.SetFillColor(kPanelGround);
  painter.FillRect(0, 50, w, 36);
  painter.SetOutlineColor({20, 20, 20, 255});
  painter.DrawLine(0, 79, w, 79);
  painter.SetOutlineColor(kPanelGround);
  painter.DrawLine(0, 80, w, 80);
  painter.DrawLine(0, 81, w, 81);

  if (objectsActive) {
    painter.SetFont("Arial", 11, 0);
    painter.SetTextColor({121, 121, 121, 255});
    painter.DrawText("Show:", 15, 53, 0, 0, 0);
  }
  if (category != kPresetFile || crumbs.empty()) return;
  painter.SetOutlineColor(kLabelColor);
  const auto triangle = [&painter](int x) {
    for (int column = 0; column < 4; ++column) painter.DrawLine(x + column, 55 + column, x + column, 63 - column);
  };
  for (size_t i = 1; i < crumbs.size(); ++i) triangle(crumbs[i]->GetPosition().x - 10);
  if (crumbsTruncated) {
    const int e = crumbs[0]->GetPosition().x + crumbs[0]->GetClientSize().width + 5;
    triangle(e);
    painter.SetFillColor(kLabelColor);
    for (int dot : {11, 14, 17}) painter.FillRect(e + dot, 63, 1, 1);
  }
}
