// The preset browser in a window: the scanned catalogue as tiles, folders,
// the breadcrumb, tabs and category buttons, scroll memory, applying tiles
// to the flare, deleting and renaming beside decoy files, the worker's
// hand-over while the user-interface thread keeps running, and the panel's
// pictures. Every test has its own presets folder; dialogs are answered by
// the dialog answerer, each test under a watchdog.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialog_answerer.h"
#include "editor/1_core/browser_layout.h"
#include "editor/1_core/editor_settings.h"
#include "editor/1_core/preset_store.h"
#include "editor/2_controls/picture_button.h"
#include "editor/4_panels/browser_window.h"
#include "editor/4_panels/flare_bitmap.h"
#include "editor/4_panels/preset_loader.h"
#include "editor/4_panels/preset_tiles.h"
#include "editor/4_panels/stack_window.h"
#include "editor_fixture.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"
#include "engine/texture_names.h"
#include "golden_picture.h"
#include "twsdk/ui/core/text_conversion.h"
#include "wintk/painter.h"

using namespace wintk_test;
using namespace editor_test;

namespace {

std::vector<uint8_t> FlareImage(std::initializer_list<int32_t> types) {
  Flare flare;
  for (int32_t type : types) AddElement(&flare, type);
  std::vector<uint8_t> bytes(FlareFlatSize(&flare));
  EXPECT_EQ(FlattenFlare(&flare, bytes.data(), bytes.size()), 0);
  return bytes;
}

std::wstring Wide(const std::string& s) { return twsdk::ui::to_utf16(s); }

bool Exists(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(Wide(path).c_str(), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void Click(TWObject* object, int x = 20, int y = 20, bool twice = false) {
  PointAt(object->hwnd, x, y);
  SendMessageW(object->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  SendMessageW(object->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(object->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  if (!twice) return;
  SendMessageW(object->hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(object->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A store whose folder listings each take a while: a scan over many
// folders runs long enough to watch the user-interface thread meanwhile.
// With a gate, every listing waits until the test opens it (at most 10 s),
// so the scan is still running however slowly the test itself gets on.
class SlowStore : public PresetStore {
 public:
  ~SlowStore() override {
    for (HANDLE event : {gate, readGate, reading})
      if (event) CloseHandle(event);
  }
  void CloseGate() { gate = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  void OpenGate() { SetEvent(gate); }
  bool List(const std::string& folder, std::vector<PresetFolderItem>* items) override {
    ++lists;
    if (gate)
      WaitForSingleObject(gate, 10000);
    else
      Sleep(40);
    return NativePresetStore().List(folder, items);
  }
  PresetReadResult Read(const std::string& p, uint64_t max, std::vector<uint8_t>* bytes) override {
    if (readGate) {
      SetEvent(reading);
      WaitForSingleObject(readGate, 10000);
    }
    return NativePresetStore().Read(p, max, bytes);
  }
  // Holds every file read until OpenReadGate; `reading` is set when one
  // waits there.
  void CloseReadGate() {
    readGate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    reading = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  void OpenReadGate() { SetEvent(readGate); }
  bool RemoveFile(const std::string& p) override { return NativePresetStore().RemoveFile(p); }
  bool RenameFile(const std::string& a, const std::string& b) override { return NativePresetStore().RenameFile(a, b); }
  bool RemoveEmptyFolder(const std::string& p) override { return NativePresetStore().RemoveEmptyFolder(p); }
  bool MakeFolder(const std::string& p) override { return NativePresetStore().MakeFolder(p); }
  bool FileExists(const std::string& p) override { return NativePresetStore().FileExists(p); }
  std::atomic<int> lists{0};
  HANDLE gate = nullptr;
  HANDLE readGate = nullptr;
  HANDLE reading = nullptr;
};

// Texture names that count the reads made after the test declared them
// gone, as the renderer's are after global set-down.
class WatchedTextureNames : public TextureNameLists {
 public:
  int32_t Count(bool lens) const override {
    Touch();
    return inner.Count(lens);
  }
  const char* Name(bool lens, int32_t index) const override {
    Touch();
    return inner.Name(lens, index);
  }
  void Touch() const {
    if (gone) ++readsAfterGone;
  }
  SimpleTextureNameLists inner{{"None", "Hexagon"}, {"None", "Dust"}};
  std::atomic<bool> gone{false};
  mutable std::atomic<int> readsAfterGone{0};
};

std::vector<LVPresetObject*> PresetTilesOf(LVBrowserWindow* browser) {
  std::vector<LVPresetObject*> tiles;
  for (TWObject* child : browser->content->children)
    if (auto* tile = dynamic_cast<LVPresetObject*>(child)) tiles.push_back(tile);
  return tiles;
}

class BrowserTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    std::memcpy(savedFolder_, presetsFolder, sizeof savedFolder_);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = twsdk::ui::to_utf8(temp) + "lv_browser_" + info->name() + "_" + std::to_string(GetCurrentProcessId());
    for (char& c : root_)
      if (c == '\\') c = '/';
    RemoveTree(root_);
    CreateDirectoryW(Wide(root_).c_str(), nullptr);
    Folder("Lens Dadova");
    std::snprintf(presetsFolder, kPresetsFolderBytes, "%s", root_.c_str());
  }
  void TearDown() override {
    window_.reset();
    editor_.reset();
    PresetStoreOverride = nullptr;
    std::memcpy(presetsFolder, savedFolder_, sizeof savedFolder_);
    RemoveTree(root_);
    EditorFixture::TearDown();
  }

  static void RemoveTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(Wide(path)), ec);
  }

  std::string Folder(const std::string& below) {
    std::string path = root_;
    size_t start = 0;
    while (start <= below.size()) {
      const size_t slash = below.find('/', start);
      path += "/" + below.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      CreateDirectoryW(Wide(path).c_str(), nullptr);
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return path;
  }
  std::string Lens(const std::string& file) const { return root_ + "/Lens Dadova/" + file; }

  // The browser alone in a window of its own size (no editor behind it).
  LVBrowserWindow* StandaloneBrowser(TWSize size) {
    window_ = std::make_unique<TWWindow>(nullptr, TWPoint{40, 40}, size, "browser test", 0);
    auto* browser = new LVBrowserWindow(window_.get(), nullptr);
    browser->SetClientSize(size);
    browser->OnSize();
    ShowWindow(window_->hwnd, SW_SHOWNOACTIVATE);
    return browser;
  }

  LVBrowserWindow* EditorBrowser() {
    editor_ = MakeEditor();
    ShowWindow(editor_->hwnd, SW_SHOWNOACTIVATE);
    return editor_->browserWindow;
  }

  static std::vector<LVPresetObject*> PresetTiles(LVBrowserWindow* browser) { return PresetTilesOf(browser); }
  static std::vector<LVFolderObject*> FolderTiles(LVBrowserWindow* browser) {
    std::vector<LVFolderObject*> tiles;
    for (TWObject* child : browser->content->children)
      if (auto* tile = dynamic_cast<LVFolderObject*>(child)) tiles.push_back(tile);
    return tiles;
  }
  static LVPresetObject* TileNamed(LVBrowserWindow* browser, const std::string& name) {
    for (LVPresetObject* tile : PresetTiles(browser))
      if (tile->entry->name == name) return tile;
    return nullptr;
  }
  static std::vector<std::string> Labels(LVBrowserWindow* browser) {
    std::vector<std::string> labels;
    for (TWObject* child : browser->content->children) {
      if (auto* folder = dynamic_cast<LVFolderObject*>(child)) labels.push_back(folder->label);
      if (auto* preset = dynamic_cast<LVPresetObject*>(child)) labels.push_back(preset->entry->name);
    }
    return labels;
  }

  std::string root_;
  char savedFolder_[kPresetsFolderBytes];
  std::unique_ptr<TWWindow> window_;
  std::unique_ptr<DadovaInterface> editor_;
};

TEST_F(BrowserTest, FoldersAndPresetsBecomeTilesAndTheBreadcrumbFollowsTheShownFolder) {
  Watchdog watchdog("folders", 30);
  const auto glow = FlareImage({kElementGlow});
  Folder("Lens Dadova/A/B");
  Folder("Lens Dadova/Empty");
  Write(Lens("A/a1.lvp"), glow);
  Write(Lens("A/a2.lvp"), glow);
  Write(Lens("A/a3.lvp"), glow);
  Write(Lens("A/B/b.lvp"), glow);
  Write(Lens("top.lvp"), glow);
  LVBrowserWindow* browser = StandaloneBrowser({420, 560});
  browser->ShowCategory(0);
  ASSERT_TRUE(browser->FinishPendingScan(5000));

  // The root: no "..", folders first with their own preset counts; only an
  // empty folder other than "_Custom Presets" offers deleting.
  std::vector<std::string> labels = Labels(browser);
  ASSERT_EQ(labels.front(), "_Custom Presets (0)");
  EXPECT_NE(std::find(labels.begin(), labels.end(), "A (3)"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "top"), labels.end());
  for (LVFolderObject* tile : FolderTiles(browser)) {
    EXPECT_NE(tile->label, "..");
    EXPECT_EQ(tile->deleteButton != nullptr, tile->label == "Empty (0)") << tile->label;
  }
  ASSERT_EQ(browser->crumbs.size(), 1u);
  EXPECT_EQ(browser->crumbs[0]->name, "Lens Dadova");

  // Into A: "..", B, then A's presets; the breadcrumb reads root, A.
  LVFolderObject* a = nullptr;
  for (LVFolderObject* tile : FolderTiles(browser))
    if (tile->label == "A (3)") a = tile;
  ASSERT_NE(a, nullptr);
  Click(a);
  Pump(60);
  EXPECT_EQ(Labels(browser), (std::vector<std::string>{"..", "B (1)", "a1", "a2", "a3"}));
  ASSERT_EQ(browser->crumbs.size(), 2u);
  EXPECT_EQ(browser->crumbs[1]->name, "A");
  EXPECT_GT(browser->crumbs[1]->GetPosition().x, browser->crumbs[0]->GetPosition().x);

  // Into B, then back to the root by the root's crumb.
  Click(FolderTiles(browser)[1]);
  Pump(60);
  EXPECT_EQ(Labels(browser), (std::vector<std::string>{"..", "b"}));
  ASSERT_EQ(browser->crumbs.size(), 3u);
  Click(browser->crumbs[0], 5, 5);
  Pump(60);
  EXPECT_EQ(browser->currentFolder, browser->catalogue->root.get());
  EXPECT_EQ(browser->crumbs.size(), 1u);

  // ".." from A leads to the root.
  browser->currentFolder = browser->catalogue->root->children[1].get();
  browser->ShowCategory(0);
  ASSERT_EQ(FolderTiles(browser)[0]->label, "..");
  Click(FolderTiles(browser)[0]);
  Pump(60);
  EXPECT_EQ(browser->currentFolder, browser->catalogue->root.get());
}

TEST_F(BrowserTest, DeepPathsCutTheBreadcrumbAfterTheRoot) {
  Watchdog watchdog("crumbs", 30);
  std::string deep = "Lens Dadova";
  for (const char* name : {"first folder", "second folder", "third folder", "fourth folder", "fifth folder",
                           "a folder with a name far too long to show"})
    deep += std::string("/") + name;
  Folder(deep);
  LVBrowserWindow* browser = StandaloneBrowser({600, 400});
  browser->ShowCategory(0);
  ASSERT_TRUE(browser->FinishPendingScan(5000));
  PresetFolder* node = browser->catalogue->root.get();
  while (!node->children.empty()) node = node->children.back().get();
  browser->currentFolder = node;
  browser->ShowCategory(0);
  EXPECT_TRUE(browser->crumbsTruncated);
  // The root's button, then the kept folders from the shown one upwards.
  ASSERT_GE(browser->crumbs.size(), 2u);
  EXPECT_EQ(browser->crumbs[1]->folder, node) << "the shown folder is always kept";
  EXPECT_TRUE(browser->crumbs[1]->truncated);
  EXPECT_EQ(browser->crumbs[1]->GetClientSize().width, 120);
  EXPECT_NE(browser->crumbs.back()->folder->parent->parent, nullptr)
      << "the highest kept folder is not a child of the root: folders were left out";
  std::vector<LVFolderButton*> leftToRight = browser->crumbs;
  std::sort(leftToRight.begin(), leftToRight.end(),
            [](LVFolderButton* a, LVFolderButton* b) { return a->GetPosition().x < b->GetPosition().x; });
  EXPECT_EQ(leftToRight[0], browser->crumbs[0]);
  EXPECT_EQ(leftToRight.back(), browser->crumbs[1]) << "the shown folder is rightmost";
  int right = 0;
  for (LVFolderButton* crumb : leftToRight) {
    EXPECT_GE(crumb->GetPosition().x, right) << crumb->name;
    right = crumb->GetPosition().x + crumb->GetClientSize().width;
  }
  EXPECT_LE(right, 10 + kCrumbBudget);
  EXPECT_EQ(leftToRight[1]->GetPosition().x, 10 + browser->crumbs[0]->GetClientSize().width + 40)
      << "room for the triangle and the dots";
}

TEST_F(BrowserTest, TabsAndCategoryButtonsSwitchAndEachCategoryKeepsItsScrollOffset) {
  Watchdog watchdog("tabs", 30);
  const auto glow = FlareImage({kElementGlow});
  for (int i = 0; i < 9; ++i) Write(Lens("p" + std::to_string(i) + ".lvp"), glow);
  LVBrowserWindow* browser = StandaloneBrowser({420, 400});
  browser->ShowCategory(2);
  ASSERT_TRUE(browser->FinishPendingScan(5000));
  const int d = TabWidth(browser->GetClientSize().width);
  struct Step {
    TWObject* target;
    int x, y;
    int category;
  };
  const Step steps[] = {
      {browser, d + 30, 20, 0},                 // the presets tab
      {browser, d + 30, 20, 0},                 // again: nothing
      {browser, 30, 20, 2},                     // lens objects: always Basic
      {browser->customButton, 5, 5, 3},
      {browser, 30, 20, 3},                     // the active tab changes nothing
      {browser->customButton, 5, 5, 3},
      {browser->basicButton, 5, 5, 2},
      {browser, d + 30, 60, 2},                 // below the strip: not a tab
  };
  for (const Step& step : steps) {
    Click(step.target, step.x, step.y);
    Pump(30);
    EXPECT_EQ(browser->category, step.category) << step.x << "," << step.y;
    if (browser->category != 0) {
      EXPECT_EQ(browser->basicButton->selected, browser->category == 2 ? 1 : 0);
      EXPECT_EQ(browser->customButton->selected, browser->category == 3 ? 1 : 0);
    }
  }
  EXPECT_EQ(PresetTiles(browser).size(), 12u);

  browser->ShowCategory(0);
  EXPECT_FALSE(IsWindowVisible(browser->basicButton->hwnd));
  ASSERT_GT(browser->content->GetClientSize().height, browser->viewport->GetClientSize().height);
  browser->content->SetPosition({0, -100});
  browser->ShowCategory(2);
  EXPECT_EQ(browser->content->GetPosition().y, 0);
  browser->ShowCategory(0);
  EXPECT_EQ(browser->content->GetPosition().y, -100);
  EXPECT_EQ(PresetTiles(browser).size(), 9u);
}

TEST_F(BrowserTest, PresetTilesReplaceTheFlareAndObjectTilesAppendOnce) {
  Watchdog watchdog("apply", 30);
  Write(Lens("pair.lvp"), FlareImage({kElementRing, kElementHoop}));
  Folder("Custom Objects");
  Write(root_ + "/Custom Objects/orb.lvp", FlareImage({kElementLensOrbs}));
  LVBrowserWindow* browser = EditorBrowser();
  ASSERT_TRUE(browser->FinishPendingScan(5000));
  ClearElements(editor_->document);
  AddElement(editor_->document, kElementGlow);

  browser->ShowCategory(2);
  LVPresetObject* streak = nullptr;
  for (LVPresetObject* tile : PresetTiles(browser))
    if (tile->entry->flare.elements[0]->type == kElementStreak) streak = tile;
  ASSERT_NE(streak, nullptr);
  Click(streak, 20, 20, true);  // a double-click: one press, then code 3
  Pump(30);
  ASSERT_EQ(editor_->document->elements.size(), 2u);
  EXPECT_EQ(editor_->document->elements[1]->type, kElementStreak);

  browser->ShowCategory(3);
  ASSERT_EQ(PresetTiles(browser).size(), 1u);
  Click(PresetTiles(browser)[0]);
  Pump(30);
  ASSERT_EQ(editor_->document->elements.size(), 3u);
  EXPECT_EQ(editor_->document->elements[2]->type, kElementLensOrbs);

  browser->ShowCategory(0);
  LVPresetObject* pair = TileNamed(browser, "pair");
  ASSERT_NE(pair, nullptr);
  Click(pair);
  Pump(30);
  ASSERT_EQ(editor_->document->elements.size(), 2u);
  EXPECT_EQ(editor_->document->elements[0]->type, kElementRing);
  EXPECT_EQ(editor_->document->elements[1]->type, kElementHoop);
}

// A user whose account name is not ASCII: the presets folder lies in their
// Documents, spelled as the plug-in spells its default (backslashes). The
// "Save Preset" button's dialog, answered as the user does with a name that
// is not ASCII either, saves into "_Custom Presets", and the browser's
// folder tile leads to a tile for that very file.
TEST_F(BrowserTest, APresetSavedInAUsersNonAsciiDocumentsIsListedByTheBrowser) {
  Watchdog watchdog("non-ASCII save", 60);
  const std::string user = "ad-Jos\xc3\xa9-M\xc3\xbcller-\xe5\xb1\xb1\xe7\x94\xb0";
  const std::string name = "Bernstein-\xc3\xbc-\xe6\x97\xa5\xe6\x9c\xac";
  const std::string below = user + "/Documents/Tarnwell/Lumivane/Lumivane Presets";
  Folder(below + "/Lens Dadova/_Custom Presets");
  std::string folder = root_ + "/" + below;
  std::replace(folder.begin(), folder.end(), '/', '\\');
  std::snprintf(presetsFolder, kPresetsFolderBytes, "%s", folder.c_str());
  AddElement(&flare_, kElementGlow);
  AddElement(&flare_, kElementRing);
  LVBrowserWindow* browser = EditorBrowser();
  ASSERT_TRUE(browser->FinishPendingScan(5000));
  {
    DialogAnswerer answerer({{"Save Preset", 0, name}});
    Click(editor_->stackWindow->saveButton, 5, 5);
    answerer.Done();
  }
  const std::string saved = root_ + "/" + below + "/Lens Dadova/_Custom Presets/" + name + ".lvp";
  ASSERT_TRUE(Exists(saved));
  ASSERT_TRUE(browser->FinishPendingScan(5000));

  browser->ShowCategory(0);
  LVFolderObject* custom = nullptr;
  for (LVFolderObject* tile : FolderTiles(browser))
    if (tile->label == "_Custom Presets (1)") custom = tile;
  ASSERT_NE(custom, nullptr) << "the browser counts no preset in \"_Custom Presets\"";
  Click(custom);
  Pump(60);
  LVPresetObject* tile = TileNamed(browser, name);
  ASSERT_NE(tile, nullptr) << "the browser does not list the saved preset";
  std::string listed = tile->entry->dir + tile->entry->fileName;
  std::replace(listed.begin(), listed.end(), '\\', '/');
  EXPECT_EQ(listed, saved);
  ASSERT_EQ(tile->entry->flare.elements.size(), 2u);
  EXPECT_EQ(tile->entry->flare.elements[1]->type, kElementRing);
}

TEST_F(BrowserTest, DeleteAndRenameActOnTheRealFileBesideADecoy) {
  Watchdog watchdog("files", 60);
  const auto glow = FlareImage({kElementGlow});
  Write(Lens("x.lvp.bak"), glow);
  Write(Lens("x.lvp.lvp"), glow);  // the file a name rebuilt from "x.lvp" would hit
  Write(Lens("keep.lvp"), glow);
  LVBrowserWindow* browser = StandaloneBrowser({420, 560});
  browser->ShowCategory(0);
  ASSERT_TRUE(browser->FinishPendingScan(5000));
  LVPresetObject* bak = nullptr;
  for (LVPresetObject* tile : PresetTiles(browser))
    if (tile->entry->fileName == "x.lvp.bak") bak = tile;
  ASSERT_NE(bak, nullptr);
  EXPECT_EQ(bak->entry->name, "x.lvp");

  // Rename: the .bak file is renamed, the decoy stays.
  {
    DialogAnswerer answerer({{"Preset name", 0, "y"}});
    browser->RenameEntry(bak->entry, false);
    answerer.Done();
  }
  EXPECT_FALSE(Exists(Lens("x.lvp.bak")));
  EXPECT_TRUE(Exists(Lens("y.lvp.bak")));
  EXPECT_TRUE(Exists(Lens("x.lvp.lvp")));
  EXPECT_EQ(bak->entry->name, "y.lvp");

  // Names that are not one safe file name are refused with a reason.
  PresetEntry* keep = TileNamed(browser, "keep")->entry;
  // (The whole table of refused names is the catalogue's own test.)
  for (const char* bad : {"..", "CON", ""}) {
    DialogAnswerer answerer({{"Preset name", 0, bad}, {"Invalid Name", 0}});
    browser->RenameEntry(keep, false);
    answerer.Done();
    const auto seen = answerer.Seen();
    ASSERT_EQ(seen.size(), 2u) << bad;
    EXPECT_FALSE(seen[1].message.empty());
    EXPECT_TRUE(Exists(Lens("keep.lvp"))) << bad;
  }
  // A name taken in the folder is refused.
  {
    DialogAnswerer answerer({{"Preset name", 0, "x.lvp"}, {"Invalid Name", 0}});
    browser->RenameEntry(keep, false);
    answerer.Done();
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[1].message, "Preset name already exists.");
  }
  // "%" is plain text.
  {
    DialogAnswerer answerer({{"Preset name", 0, "100%s"}});
    browser->RenameEntry(keep, false);
    answerer.Done();
  }
  EXPECT_TRUE(Exists(Lens("100%s.lvp")));

  // A file held open without sharing its deletion: the failure is shown and
  // the tile stays.
  LVPresetObject* renamed = TileNamed(browser, "y.lvp");
  ASSERT_NE(renamed, nullptr);
  {
    HANDLE held = CreateFileW(Wide(Lens("y.lvp.bak")).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DialogAnswerer answerer({{"Confirm Delete", 0}, {"Failed", 0}});
    browser->DeletePreset(renamed->entry, false);
    answerer.Done();
    CloseHandle(held);
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[0].message, "Are you sure you want to delete this preset?");
  }
  Pump(60);
  EXPECT_TRUE(Exists(Lens("y.lvp.bak")));
  EXPECT_NE(TileNamed(browser, "y.lvp"), nullptr);

  // Delete through the tile's own button: only the real file goes, and the
  // tile goes with the deferred rebuild.
  renamed = TileNamed(browser, "y.lvp");
  ASSERT_NE(renamed->deleteButton, nullptr);
  {
    DialogAnswerer answerer({{"Confirm Delete", 0}});
    Click(renamed->deleteButton, 10, 10);
    answerer.Done();
  }
  Pump(60);
  EXPECT_FALSE(Exists(Lens("y.lvp.bak")));
  EXPECT_TRUE(Exists(Lens("x.lvp.lvp")));
  EXPECT_EQ(TileNamed(browser, "y.lvp"), nullptr);
  EXPECT_NE(TileNamed(browser, "x.lvp"), nullptr) << "the decoy is a preset of its own";
}

TEST_F(BrowserTest, FolderDeleteRemovesOnlyEmptyFoldersAndSaysWhyNot) {
  Watchdog watchdog("folder delete", 60);
  Folder("Lens Dadova/Gone");
  Folder("Lens Dadova/Full");
  LVBrowserWindow* browser = StandaloneBrowser({420, 560});
  browser->ShowCategory(0);
  ASSERT_TRUE(browser->FinishPendingScan(5000));
  // A file appears after the scan: the folder looks empty but is not.
  Write(Lens("Full/late.txt"), {1, 2, 3});
  LVFolderObject* gone = nullptr;
  LVFolderObject* full = nullptr;
  for (LVFolderObject* tile : FolderTiles(browser)) {
    if (tile->label == "Gone (0)") gone = tile;
    if (tile->label == "Full (0)") full = tile;
  }
  ASSERT_TRUE(gone && full && gone->deleteButton && full->deleteButton);
  {
    DialogAnswerer answerer({{"Confirm Delete", 0}, {"Failed", 0}});
    browser->DeleteFolder(full->folder);
    answerer.Done();
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[1].message, "Failed to delete folder.\nFolder might not be empty.");
  }
  {
    DialogAnswerer answerer({{"Confirm Delete", 0}});
    Click(gone->deleteButton, 10, 10);
    answerer.Done();
  }
  Pump(60);
  EXPECT_FALSE(Exists(Lens("Gone")));
  EXPECT_TRUE(Exists(Lens("Full")));
  std::vector<std::string> labels = Labels(browser);
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "Gone (0)"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Full (0)"), labels.end());
}

TEST_F(BrowserTest, TheInterfaceKeepsRunningDuringASlowScanAndTakesTheResultAfter) {
  Watchdog watchdog("slow scan", 60);
  const auto glow = FlareImage({kElementGlow});
  for (int i = 0; i < 40; ++i) Folder("Lens Dadova/f" + std::to_string(i));
  Write(Lens("f39/last.lvp"), glow);
  // The pictures' renderer starts with the first thumbnail, which takes a
  // while of its own: started here, it stays out of the measurement.
  TWBitmap warm;
  CreateSolidBitmap(warm, kThumbnailWidth, kThumbnailHeight);
  Flare glowFlare;
  AddElement(&glowFlare, kElementGlow);
  RenderFlareBitmap(nullptr, &warm, &glowFlare, false);
  SlowStore slow;
  slow.CloseGate();
  PresetStoreOverride = &slow;
  LVBrowserWindow* browser = StandaloneBrowser({420, 400});
  browser->ShowCategory(0);  // waits a bounded time, then shows what it has
  ASSERT_TRUE(browser->ScanPending());

  // Timers keep firing while the worker is held in its listing.
  static int ticks;
  ticks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  const DWORD start = GetTickCount();
  while (ticks < 10 && GetTickCount() - start < 5000) Pump(20);
  KillTimer(nullptr, timer);
  EXPECT_GE(ticks, 10);
  EXPECT_TRUE(browser->ScanPending());
  slow.OpenGate();

  // The finished catalogue arrives with a timer tick, in the same folder.
  const DWORD deadline = GetTickCount() + 10000;
  while (browser->ScanPending() && GetTickCount() < deadline) Pump(50);
  ASSERT_FALSE(browser->ScanPending());
  std::vector<std::string> labels = Labels(browser);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "f39 (1)"), labels.end());
}

TEST_F(BrowserTest, ClosingTheEditorMidScanLeavesNoWorker) {
  Watchdog watchdog("close mid-scan", 60);
  for (int i = 0; i < 200; ++i) Folder("Lens Dadova/f" + std::to_string(i));
  SlowStore slow;
  PresetStoreOverride = &slow;
  LVBrowserWindow* browser = EditorBrowser();
  ASSERT_TRUE(browser->ScanPending());
  EXPECT_EQ(LiveLoaderThreads(), 1);
  const DWORD start = GetTickCount();
  editor_.reset();
  EXPECT_LT(GetTickCount() - start, DWORD(kLoaderStopWaitMs));
  EXPECT_EQ(LiveLoaderThreads(), 0);
  EXPECT_LT(slow.lists.load(), 200) << "the scan stopped early";
}

// A scan that finishes while a tile's menu is open must not replace the
// tiles under the menu: the tile that opened it is still on the stack, and
// its choice acts on its own entry.
struct MenuDuringScan {
  SlowStore* store = nullptr;
  LVBrowserWindow* browser = nullptr;
  std::vector<LVPresetObject*> tilesBefore;
  PresetCatalogue* catalogueBefore = nullptr;
  int ticks = 0;
  bool scanEnded = false;
  bool tilesKept = false;
  bool catalogueKept = false;
  bool answered = false;
};
MenuDuringScan* g_menuDuringScan = nullptr;

void CALLBACK MenuDuringScanTick(HWND, UINT, UINT_PTR timer, DWORD) {
  MenuDuringScan& s = *g_menuDuringScan;
  HWND menuWindow = OwnMenuWindow();
  if (!menuWindow || s.answered) return;
  if (++s.ticks == 1) {
    // The menu is open: let the scan run to its end, then leave the menu
    // open long enough for the browser's timers to tick many times.
    s.store->OpenGate();
    const DWORD deadline = GetTickCount() + 10000;
    while (LiveLoaderThreads() > 0 && GetTickCount() < deadline) Sleep(5);
    s.scanEnded = LiveLoaderThreads() == 0;
    return;
  }
  if (s.ticks < 8) return;
  s.answered = true;
  KillTimer(nullptr, timer);
  s.tilesKept = std::vector<LVPresetObject*>(PresetTilesOf(s.browser)) == s.tilesBefore;
  s.catalogueKept = s.browser->catalogue.get() == s.catalogueBefore;
  // "Add to Current" is the first item; with the tiles gone the menu is
  // only dismissed, so the test fails without touching freed tiles.
  if (s.tilesKept) PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menuWindow, WM_KEYDOWN, s.tilesKept ? VK_RETURN : VK_ESCAPE, 0);
}

TEST_F(BrowserTest, AScanEndingWhileATilesMenuIsOpenIsTakenOverOnlyAfterTheMenu) {
  Watchdog watchdog("menu during scan", 60);
  Write(Lens("solo.lvp"), FlareImage({kElementGlow}));
  SlowStore slow;
  PresetStoreOverride = &slow;
  LVBrowserWindow* browser = EditorBrowser();
  browser->ShowCategory(0);
  ASSERT_TRUE(browser->FinishPendingScan(10000));
  LVPresetObject* tile = TileNamed(browser, "solo");
  ASSERT_NE(tile, nullptr);
  const size_t elementsBefore = editor_->document->elements.size();

  slow.CloseGate();
  browser->StartLoader();
  ASSERT_TRUE(browser->ScanPending());
  MenuDuringScan state;
  state.store = &slow;
  state.browser = browser;
  state.tilesBefore = PresetTiles(browser);
  state.catalogueBefore = browser->catalogue.get();
  g_menuDuringScan = &state;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &MenuDuringScanTick);
  PointAt(tile->hwnd, 40, 40);
  SendMessageW(tile->hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
  SendMessageW(tile->hwnd, WM_RBUTTONUP, 0, MAKELPARAM(40, 40));
  KillTimer(nullptr, timer);
  g_menuDuringScan = nullptr;
  ASSERT_TRUE(state.answered) << "no menu opened";
  EXPECT_TRUE(state.scanEnded);
  EXPECT_TRUE(state.tilesKept) << "the tiles were replaced under the open menu";
  EXPECT_TRUE(state.catalogueKept);
  // The choice added the tile's own flare.
  ASSERT_EQ(editor_->document->elements.size(), elementsBefore + (state.tilesKept ? 1 : 0));
  if (state.tilesKept) {
    EXPECT_EQ(editor_->document->elements.back()->type, kElementGlow);
  }

  // Once the menu is closed, the finished scan arrives with a timer tick.
  const DWORD deadline = GetTickCount() + 10000;
  while (browser->ScanPending() && GetTickCount() < deadline) Pump(50);
  EXPECT_FALSE(browser->ScanPending());
  EXPECT_NE(TileNamed(browser, "solo"), nullptr);
}

TEST_F(BrowserTest, ClosingWhileAScanHangsWaitsOnceAndTheScanNeverReadsTheEditorsTextureNames) {
  Watchdog watchdog("close while a scan hangs", 60);
  Write(Lens("held.lvp"), FlareImage({kElementGlow}));
  WatchedTextureNames names;
  SlowStore slow;
  slow.CloseReadGate();
  PresetStoreOverride = &slow;
  EditorSession session;
  session.parent = parent_.get();
  session.document = &flare_;
  session.textures = &names;
  editor_ = std::make_unique<DadovaInterface>(session);
  ASSERT_TRUE(editor_->browserWindow->ScanPending());
  ASSERT_EQ(WaitForSingleObject(slow.reading, 10000), WAIT_OBJECT_0) << "the scan reached the file";

  const DWORD start = GetTickCount();
  editor_.reset();
  const DWORD closing = GetTickCount() - start;
  EXPECT_LT(closing, DWORD(kLoaderStopWaitMs + kLoaderStopWaitMs / 2)) << "one bounded wait, not two";

  // The renderer's names go with global set-down; the scan then ends.
  names.gone = true;
  slow.OpenReadGate();
  const DWORD deadline = GetTickCount() + 10000;
  while (LiveLoaderThreads() > 0 && GetTickCount() < deadline) Sleep(10);
  EXPECT_EQ(LiveLoaderThreads(), 0);
  EXPECT_EQ(names.readsAfterGone.load(), 0) << "the worker read the editor's texture names after it was gone";
}

// Counts the timer messages a window takes from the queue while it lives.
class TimerMessageCount {
 public:
  explicit TimerMessageCount(HWND counted) {
    window() = counted;
    count() = 0;
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, &Seen, nullptr, GetCurrentThreadId());
  }
  ~TimerMessageCount() {
    UnhookWindowsHookEx(hook_);
    window() = nullptr;
  }
  TimerMessageCount(const TimerMessageCount&) = delete;
  TimerMessageCount& operator=(const TimerMessageCount&) = delete;
  int ticks() const { return count(); }

 private:
  static HWND& window() {
    static HWND counted = nullptr;
    return counted;
  }
  static int& count() {
    static int ticks = 0;
    return ticks;
  }
  static LRESULT CALLBACK Seen(int code, WPARAM removal, LPARAM message) {
    const auto* msg = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == WM_TIMER && msg->hwnd == window()) ++count();
    return CallNextHookEx(nullptr, code, removal, message);
  }
  HHOOK hook_;
};

// Pumps until every entry has its thumbnail: the scheduler then idles.
void AwaitThumbnails(LVBrowserWindow* browser) {
  const auto done = [browser] {
    for (const auto& entry : browser->catalogue->entries)
      if (!entry->thumbnailDone) return false;
    return true;
  };
  const DWORD deadline = GetTickCount() + 30000;
  while (!done() && GetTickCount() < deadline) Pump(50);
  ASSERT_TRUE(done()) << "the thumbnails were never all drawn";
}

// The browser's timers may tick this often in 600 ms once it idles (every
// 250 ms) and has something waiting for a loop's end; a poll every few
// milliseconds gives dozens.
constexpr int kIdleTicksIn600Ms = 5;

// A dialog over the editor that restarts the scan (the preferences window,
// the save-preset dialog after making a folder) shows the category at once:
// the scan's result cannot be taken while the dialog's loop runs, so
// nothing waits for it and nothing polls for it. It is taken as the loop
// ends.
TEST_F(BrowserTest, ARestartInsideADialogNeitherWaitsNorPollsAndIsTakenAsTheDialogEnds) {
  Watchdog watchdog("restart inside a dialog", 60);
  Write(Lens("first.lvp"), FlareImage({kElementGlow}));
  LVBrowserWindow* browser = EditorBrowser();
  browser->ShowCategory(0);
  ASSERT_TRUE(browser->FinishPendingScan(5000));
  AwaitThumbnails(browser);
  if (HasFatalFailure()) return;
  Write(Lens("later.lvp"), FlareImage({kElementRing}));
  SlowStore slow;
  slow.CloseGate();
  PresetStoreOverride = &slow;

  struct Inside {
    LVBrowserWindow* browser;
    SlowStore* store;
    TWWindow* dialog;
    bool editorDisabled = false;
    DWORD showMs = 0;
    bool scanEnded = false;
    int ticks = -1;
    bool takenInside = true;
  };
  TWWindow dialog(editor_.get(), {-2000, -2000}, {100, 80}, "restarting dialog", 0);
  Inside inside{browser, &slow, &dialog};
  ThreadTimer during(
      30,
      [](void* p) {
        Inside& in = *static_cast<Inside*>(p);
        in.editorDisabled = !IsWindowEnabled(in.browser->editor->hwnd);
        const DWORD start = GetTickCount();
        in.browser->StartLoader();
        in.browser->ShowCategory(in.browser->category);
        in.showMs = GetTickCount() - start;
        // The scan ends while the dialog stays open.
        in.store->OpenGate();
        const DWORD deadline = GetTickCount() + 10000;
        while (LiveLoaderThreads() > 0 && GetTickCount() < deadline) Sleep(5);
        in.scanEnded = LiveLoaderThreads() == 0;
        {
          TimerMessageCount count(in.browser->hwnd);
          Pump(600);
          in.ticks = count.ticks();
        }
        in.takenInside = !in.browser->ScanPending();
        in.dialog->Close();
      },
      &inside);
  dialog.RunModal();
  ASSERT_TRUE(during.fired());
  EXPECT_TRUE(inside.editorDisabled);
  // The scan is held at its first listing: a wait would last its whole bound.
  EXPECT_LT(inside.showMs, 500u) << "the category waited for a scan it could not take";
  ASSERT_TRUE(inside.scanEnded);
  EXPECT_FALSE(inside.takenInside) << "taken inside the dialog";
  EXPECT_LE(inside.ticks, kIdleTicksIn600Ms) << "the browser polled while the dialog was open";
  // The loop has ended: the finished scan comes with the next messages.
  Pump(100);
  EXPECT_FALSE(browser->ScanPending());
  EXPECT_NE(TileNamed(browser, "later"), nullptr);
}

// A folder tile pressed just before a tile's menu opens: the rebuild it
// asked for cannot run under the open menu, whose tile is on the stack. It
// waits for the menu to close without spinning meanwhile, then shows the
// folder.
struct MenuOverRebuild {
  LVBrowserWindow* browser = nullptr;
  std::vector<LVPresetObject*> tilesBefore;
  std::unique_ptr<TimerMessageCount> count;
  int seen = 0;
  int ticks = -1;
  bool tilesKept = false;
  bool closed = false;
};
MenuOverRebuild* g_menuOverRebuild = nullptr;

void CALLBACK MenuOverRebuildTick(HWND, UINT, UINT_PTR timer, DWORD) {
  MenuOverRebuild& s = *g_menuOverRebuild;
  HWND menuWindow = OwnMenuWindow();
  if (!menuWindow || s.closed) return;
  if (++s.seen == 1) {
    s.count = std::make_unique<TimerMessageCount>(s.browser->hwnd);
    return;
  }
  if (s.seen < 13) return;  // about 600 ms with the menu open
  s.ticks = s.count->ticks();
  s.count.reset();
  s.tilesKept = PresetTilesOf(s.browser) == s.tilesBefore;
  s.closed = true;
  KillTimer(nullptr, timer);
  PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(BrowserTest, ARebuildHeldBackByAMenuWaitsForItsEndWithoutSpinning) {
  Watchdog watchdog("rebuild under a menu", 60);
  const auto glow = FlareImage({kElementGlow});
  Folder("Lens Dadova/A");
  Write(Lens("A/inner.lvp"), glow);
  Write(Lens("top.lvp"), glow);
  LVBrowserWindow* browser = EditorBrowser();
  browser->ShowCategory(0);
  ASSERT_TRUE(browser->FinishPendingScan(5000));
  AwaitThumbnails(browser);
  if (HasFatalFailure()) return;
  LVFolderObject* folder = nullptr;
  for (LVFolderObject* tile : FolderTiles(browser))
    if (tile->label == "A (1)") folder = tile;
  ASSERT_NE(folder, nullptr);
  LVPresetObject* top = TileNamed(browser, "top");
  ASSERT_NE(top, nullptr);

  MenuOverRebuild state;
  state.browser = browser;
  state.tilesBefore = PresetTiles(browser);
  g_menuOverRebuild = &state;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &MenuOverRebuildTick);
  Click(folder);  // the rebuild into A is deferred
  PointAt(top->hwnd, 40, 40);
  SendMessageW(top->hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
  SendMessageW(top->hwnd, WM_RBUTTONUP, 0, MAKELPARAM(40, 40));
  KillTimer(nullptr, timer);
  g_menuOverRebuild = nullptr;
  ASSERT_TRUE(state.closed) << "no menu opened";
  EXPECT_TRUE(state.tilesKept) << "the tiles were replaced under the open menu";
  EXPECT_LE(state.ticks, kIdleTicksIn600Ms) << "the browser spun while the menu was open";
  // The menu has closed: the folder is shown with the next messages.
  Pump(100);
  EXPECT_EQ(TileNamed(browser, "top"), nullptr);
  EXPECT_NE(TileNamed(browser, "inner"), nullptr);
}

TEST_F(BrowserTest, ARestartDropsTheRunningScanAndShowsTheNewFolder) {
  Watchdog watchdog("restart", 30);
  LVBrowserWindow* browser = StandaloneBrowser({420, 400});
  browser->ShowCategory(0);
  ASSERT_TRUE(browser->FinishPendingScan(5000));
  EXPECT_TRUE(PresetTiles(browser).empty());
  Write(Lens("saved.lvp"), FlareImage({kElementGlow}));
  browser->StartLoader();
  browser->ShowCategory(browser->category);
  ASSERT_TRUE(browser->FinishPendingScan(5000));
  ASSERT_EQ(PresetTiles(browser).size(), 1u);
  EXPECT_EQ(PresetTiles(browser)[0]->entry->name, "saved");
  // A tree copy for the save dialog has the folders, not the entries.
  const auto tree = browser->CopyPresetFolderTree();
  ASSERT_EQ(tree->children.size(), 1u);
  EXPECT_EQ(tree->children[0]->name, "_Custom Presets");
  EXPECT_TRUE(tree->entries.empty());
}

// Text is drawn by the system's rasteriser: the places where text lies are
// painted over before comparing.
void MaskText(Gdiplus::Bitmap& shot, LVBrowserWindow* browser) {
  Gdiplus::Graphics g(&shot);
  Gdiplus::SolidBrush mask(Gdiplus::Color(255, 255, 0, 255));
  const int d = TabWidth(browser->GetClientSize().width);
  g.FillRectangle(&mask, d / 10 + 30, 8, d - 40, 26);
  g.FillRectangle(&mask, d + d / 10 + 25, 8, d - 40, 26);
  g.FillRectangle(&mask, 10, 50, 42, 20);
  for (LVFolderButton* crumb : browser->crumbs) {
    const TWPoint at = crumb->GetPosition();
    g.FillRectangle(&mask, at.x + 4, at.y + 1, crumb->GetClientSize().width - 8, 15);
  }
  const TWPoint content = browser->content->GetPosition();
  for (TWObject* tile : browser->content->children) {
    const TWPoint at = tile->GetPosition();
    g.FillRectangle(&mask, at.x + content.x, 82 + at.y + content.y + 90, kTileWidth, 30);
  }
}

TEST_F(BrowserTest, PanelPicturesOfPresetsAndBuiltInsMatchTheirGoldens) {
  Watchdog watchdog("pictures", 60);
  Folder("Lens Dadova/Lights");
  Write(Lens("Lights/warm.lvp"), FlareImage({kElementGlow}));
  Write(Lens("sunset.lvp"), FlareImage({kElementGlow, kElementRing}));
  SetCursorPos(1200, 1000);  // away from the window: no tile is hovered
  LVBrowserWindow* browser = StandaloneBrowser({420, 480});
  CreateDirectoryA(LV_SCREENSHOT_DIR, nullptr);
  struct Shot {
    int category;
    const char* name;
  };
  for (const Shot& s : {Shot{0, "browser_presets"}, Shot{2, "browser_objects"}}) {
    browser->ShowCategory(s.category);
    ASSERT_TRUE(browser->FinishPendingScan(5000));
    browser->RenderShownThumbnails();
    ASSERT_TRUE(browser->ShownThumbnailsDone());
    Pump(80);
    TWBitmap shot;
    RenderWindowBitmap(browser, shot);
    ASSERT_TRUE(shot);
    MaskText(*shot, browser);
    ExpectMatchesGolden(*shot, std::string(LV_SCREENSHOT_DIR) + "/editor/" + s.name + ".png",
                        std::string(LV_EDITOR_GOLDEN_DIR) + "/" + s.name + ".png");
  }
}

}  // namespace
