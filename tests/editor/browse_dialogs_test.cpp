// The save-preset dialog and the texture browser: built over an editor
// window and driven by real messages to their buttons, rows and tiles
// (sent to the hidden window where only a handler's answer matters, through
// the modal loop where the caller's part is tested), and their pictures.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dialog_answerer.h"
#include "editor/1_core/editor_settings.h"
#include "editor/1_core/preset_catalogue.h"
#include "editor/2_controls/scroll_bar.h"
#include "editor/2_controls/system_button.h"
#include "editor/2_controls/text_entry.h"
#include "editor/4_panels/browser_window.h"
#include "editor/4_panels/preset_tiles.h"
#include "editor/4_panels/stack_window.h"
#include "editor/5_browser_dialogs/folder_select.h"
#include "editor/5_browser_dialogs/texture_browser.h"
#include "editor_fixture.h"
#include "engine/element_factory.h"
#include "engine/texture_names.h"
#include "golden_picture.h"
#include "texture_browser_answer.h"
#include "twsdk/ui/core/text_conversion.h"
#include "wintk/painter.h"

using namespace wintk_test;
using editor_test::AnswerTextureBrowser;
using editor_test::DialogAnswerer;
using editor_test::TextureBrowserAnswer;

namespace {

// A folder tree from "name" lines indented by two spaces per level; the
// first line is the root.
std::unique_ptr<PresetFolder> Tree(const std::vector<std::string>& lines) {
  // `open` is the chain from the root down to the last folder added, so after resize(depth) its
  // back is the parent. Example: "    Inner" has depth 2, resize(2) keeps [root, Alpha], and Inner
  // is added under Alpha. Each line after the first must be indented at least one level, and at
  // most one level deeper than the line before it.
  auto root = std::make_unique<PresetFolder>();
  root->name = lines.front();
  std::vector<PresetFolder*> open{root.get()};
  for (size_t i = 1; i < lines.size(); ++i) {
    // Depth is the count of leading spaces halved: 4 spaces gives depth 2.
    const size_t depth = lines[i].find_first_not_of(' ') / 2;
    open.resize(depth);
    // substr(depth * 2) removes the indentation, leaving only the name.
    open.push_back(open.back()->AddChild(lines[i].substr(depth * 2)));
  }
  return root;
}

// Each row becomes one '>' per level of depth, then its name, then '*' if it is selected, then
// '|'. Example: "Lens Dadova|>_Custom Presets*|".
std::string Names(const LVFolderSelect& dialog) {
  std::string names;
  for (const LVFolderItem* row : dialog.rows)
    names += std::string(size_t(row->depth), '>') + row->folder->name + (row->selected ? "*" : "") + "|";
  return names;
}

// SendMessageW returns only once the handler has run, so the click's effects can be checked right
// after this call. The position (3,3) lies inside the control.
void Click(TWObject* object) {
  SendMessageW(object->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(object->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// Only direct children are searched. The first LVSystemButton with the given id is returned, or
// nullptr if there is none.
LVSystemButton* ButtonOf(TWObject* window, int id) {
  for (TWObject* child : window->children)
    if (auto* button = dynamic_cast<LVSystemButton*>(child); button && button->id == id) return button;
  return nullptr;
}

// The temporary UTF-16 string lives until the end of the full expression, which covers the
// SendMessageW call.
void Type(LVTextControl* entry, const std::string& text) {
  SendMessageW(entry->hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(twsdk::ui::to_utf16(text).c_str()));
}

// Gives false for a missing path as well as for a plain file.
bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(twsdk::ui::to_utf16(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class BrowseDialogsTest : public editor_test::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // The global presetsFolder is kept here so that TearDown can restore it for the tests that
    // follow.
    std::snprintf(savedFolder_, sizeof savedFolder_, "%s", presetsFolder);
    // A presets folder of this process alone: tests of other processes run
    // beside.
    wchar_t temp[MAX_PATH] = L"";
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // The process id and tick count give concurrent processes, and later runs, separate folders.
    root_ = twsdk::ui::to_utf8(std::wstring(temp)) + "lv_browse_" + std::to_string(GetCurrentProcessId()) + "_" +
            std::to_string(GetTickCount());
    std::snprintf(presetsFolder, sizeof presetsFolder, "%s", root_.c_str());
    // Parents come before their children because CreateDirectoryW makes only the last level. The
    // assertion also fails if a folder is already there.
    for (const char* below : {"", "/Lens Dadova", "/Lens Dadova/_Custom Presets", "/Lens Dadova/Alpha",
                              "/Lens Dadova/Alpha/Inner"})
      ASSERT_TRUE(CreateDirectoryW(twsdk::ui::to_utf16(root_ + below).c_str(), nullptr)) << below;
  }
  void TearDown() override {
    // The editor is destroyed before the folder is removed and the global path is put back.
    editor_.reset();
    RemoveAll(twsdk::ui::to_utf16(root_));
    std::snprintf(presetsFolder, sizeof presetsFolder, "%s", savedFolder_);
    EditorFixture::TearDown();
  }
  // Deletes depth-first, skipping "." and "..". Every failure is ignored.
  static void RemoveAll(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveAll(folder + L"\\" + name);
        else
          DeleteFileW((folder + L"\\" + name).c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    // This runs last because RemoveDirectoryW removes only an empty folder.
    RemoveDirectoryW(folder.c_str());
  }

  // The tree the disk holds, as the browser lists it.
  static std::unique_ptr<PresetFolder> DiskTree() {
    // Matches the folders that SetUp makes on disk, in the same order.
    return Tree({"Lens Dadova", "  _Custom Presets", "  Alpha", "    Inner"});
  }

  std::unique_ptr<DadovaInterface> editor_;
  std::string root_;
  // 512 bytes; snprintf truncates a longer path rather than overrunning.
  char savedFolder_[512] = {};
};

// --- the save-preset dialog

TEST_F(BrowseDialogsTest, FolderSelectListsItsTreeAndSelectsTheFirstCustomPresetsFolder) {
  // Each case gives a tree, the rows expected with the selected one starred, and the path that OK
  // reports.
  const struct {
    const char* name;
    std::vector<std::string> tree;
    std::string rows;
    std::string okPath;  // below the presets folder
  } cases[] = {
      {"at the top", {"Lens Dadova", "  _Custom Presets", "  Alpha", "    Inner"},
       "Lens Dadova|>_Custom Presets*|>Alpha|>>Inner|", "/Lens Dadova/_Custom Presets/"},
      {"first in walk order", {"Lens Dadova", "  Alpha", "    _Custom Presets", "  _Custom Presets"},
       "Lens Dadova|>Alpha|>>_Custom Presets*|>_Custom Presets|", "/Lens Dadova/Alpha/_Custom Presets/"},
      {"none: the root", {"Lens Dadova", "  Alpha", "    Inner"}, "Lens Dadova*|>Alpha|>>Inner|", "/Lens Dadova/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialog takes ownership of the tree built for each case.
    LVFolderSelect dialog(parent_.get(), nullptr, Tree(c.tree));
    EXPECT_EQ(dialog.GetText(), "Save Preset");
    EXPECT_EQ(dialog.GetClientSize(), (TWSize{300, 372}));
    EXPECT_EQ(Names(dialog), c.rows);
    for (size_t i = 0; i < dialog.rows.size(); ++i) {
      // Rows are stacked 20 pixels apart: row i sits at y = 20i.
      EXPECT_EQ(dialog.rows[i]->GetPosition().y, int(i) * 20);
      EXPECT_EQ(dialog.rows[i]->GetClientSize().height, 20);
    }
    EXPECT_EQ(dialog.list->GetClientSize().height, 301);
    EXPECT_EQ(dialog.scrollBar->GetPosition().x, 283);

    Type(dialog.nameEntry, "Dusk");
    // OK with a name closes the dialog with result 0. folderPath is the presets folder plus the
    // selected folder's path, ending in '/'.
    Click(ButtonOf(&dialog, LVFolderSelect::kOk));
    EXPECT_TRUE(dialog.destroyed);
    EXPECT_EQ(dialog.result, 0);
    EXPECT_EQ(dialog.folderPath, root_ + c.okPath);
    EXPECT_EQ(dialog.GetPresetName(), "Dusk");
  }
}

// rows[3] is "Inner" in the DiskTree order. Cancel answers 1 and empties folderPath, but the typed
// name can still be read.
TEST_F(BrowseDialogsTest, FolderSelectRowClicksMoveTheSelectionAndCancelAnswersOne) {
  LVFolderSelect dialog(parent_.get(), nullptr, DiskTree());
  Click(dialog.rows[3]);
  EXPECT_EQ(Names(dialog), "Lens Dadova|>_Custom Presets|>Alpha|>>Inner*|");
  EXPECT_EQ(dialog.SelectedFolderPath(), root_ + "/Lens Dadova/Alpha/Inner/");
  Type(dialog.nameEntry, "Kept");
  Click(ButtonOf(&dialog, LVFolderSelect::kCancel));
  EXPECT_TRUE(dialog.destroyed);
  EXPECT_EQ(dialog.result, 1);
  EXPECT_EQ(dialog.folderPath, "");
  EXPECT_EQ(dialog.GetPresetName(), "Kept");
}

// The answerer presses button 0 on the "Save Preset" message box. The watchdog ends the test if
// the box never closes.
TEST_F(BrowseDialogsTest, FolderSelectRefusesAnEmptyNameAndTakesAtMost24Characters) {
  LVFolderSelect dialog(parent_.get(), nullptr, DiskTree());
  {
    DialogAnswerer answerer({{"Save Preset", 0}});
    Watchdog watchdog("the empty-name message");
    Click(ButtonOf(&dialog, LVFolderSelect::kOk));
    answerer.Done();
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].message, "Please enter a preset name.");
  }
  EXPECT_FALSE(dialog.destroyed) << "the dialog stays open";

  // Posted characters wait in the queue until Pump delivers them. Of the 30 (26 letters and 4
  // digits), only the first 24 are kept, "a" to "x".
  for (wchar_t c : std::wstring(L"abcdefghijklmnopqrstuvwxyz0123")) PostMessageW(dialog.nameEntry->hwnd, WM_CHAR, c, 1);
  Pump(50);
  Click(ButtonOf(&dialog, LVFolderSelect::kOk));
  EXPECT_EQ(dialog.GetPresetName(), "abcdefghijklmnopqrstuvwx");
}

TEST_F(BrowseDialogsTest, NewFolderIsMadeOnDiskAndListedRightBelowTheSelectedRow) {
  LVFolderSelect dialog(parent_.get(), nullptr, DiskTree());
  Click(dialog.rows[2]);  // "Alpha", which has a sub-folder already
  {
    DialogAnswerer answerer({{"New folder name", 0, "Fresh"}});
    Watchdog watchdog("the new folder's name");
    Click(ButtonOf(&dialog, LVFolderSelect::kNewFolder));
    answerer.Done();
  }
  EXPECT_TRUE(IsFolder(root_ + "/Lens Dadova/Alpha/Fresh"));
  // The new folder is listed at depth 2 right after Alpha, ahead of the existing Inner. That puts
  // Fresh at y 60 and Inner at y 80, 20 pixels per row.
  EXPECT_EQ(Names(dialog), "Lens Dadova|>_Custom Presets|>Alpha*|>>Fresh|>>Inner|");
  EXPECT_EQ(dialog.rows[3]->GetPosition().y, 60);
  EXPECT_EQ(dialog.rows[4]->GetPosition().y, 80);
  EXPECT_TRUE(dialog.folderCreated);

  // The same name again: the folder exists, nothing changes.
  {
    // Making "Fresh" again fails on disk. The answerer expects the name prompt and then a "Failed"
    // box.
    DialogAnswerer answerer({{"New folder name", 0, "Fresh"}, {"Failed", 0}});
    Watchdog watchdog("a folder that cannot be made");
    Click(ButtonOf(&dialog, LVFolderSelect::kNewFolder));
    answerer.Done();
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[1].message, "Failed to create new folder.");
  }
  EXPECT_EQ(dialog.rows.size(), 5u);

  // Cancelling the name makes nothing.
  {
    // Button 1 cancels the name prompt, so no folder or row is added.
    DialogAnswerer answerer({{"New folder name", 1, "Other"}});
    Watchdog watchdog("a cancelled folder name");
    Click(ButtonOf(&dialog, LVFolderSelect::kNewFolder));
    answerer.Done();
  }
  EXPECT_FALSE(IsFolder(root_ + "/Lens Dadova/Alpha/Other"));
  EXPECT_EQ(dialog.rows.size(), 5u);
}

// NewFolderRefusal returns "" for an allowed name, and otherwise a message that contains the word
// given in the case.
TEST(NewFolderRefusal, NamesThatAreNoSafeFileNameAndPathsPast511BytesAreRefusedWithAReason) {
  const std::string parent = "C:/Presets/Lens Dadova/";
  const struct {
    std::string name;
    const char* reason;  // a word of the message; none: allowed
  } cases[] = {
      {"", "enter"},           {"..", "cannot"},      {".hidden", "cannot"},   {" lead", "cannot"},
      {"trailing.", "cannot"}, {"trailing ", "cannot"}, {"a/b", "cannot"},     {"a\\b", "cannot"},
      {"x:y", "cannot"},       {"CON", "cannot"},     {"lpt1", "cannot"},      {"what?", "cannot"},
      {"a*b", "cannot"},       {"a\"b", "cannot"},    {"a<b>", "cannot"},      {"a|b", "cannot"},
      {"tab\there", "cannot"}, {"\xC3\x28", "cannot"}, {"Night Sky", nullptr}, {"100% Gold", nullptr},
      {"Gr\xC3\xB6\xC3\x9F" "e", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string refusal = NewFolderRefusal(parent, c.name);
    if (c.reason)
      EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
    else
      EXPECT_EQ(refusal, "");
  }
  // The path may fill 511 bytes, not one more.
  const std::string longest(511 - parent.size(), 'n');
  // The parent is 23 bytes, so a 488-byte name makes exactly 511. One byte more gives 512, and the
  // message names 511.
  EXPECT_EQ(NewFolderRefusal(parent, longest), "");
  EXPECT_NE(NewFolderRefusal(parent, longest + "n").find("511"), std::string::npos);
}

// "a:b" is refused after the prompt, in a "New Folder" box. Its message matches NewFolderRefusal
// for the selected folder, which at first is _Custom Presets.
TEST_F(BrowseDialogsTest, ARefusedFolderNameIsToldAndMakesNothing) {
  LVFolderSelect dialog(parent_.get(), nullptr, DiskTree());
  {
    DialogAnswerer answerer({{"New folder name", 0, "a:b"}, {"New Folder", 0}});
    Watchdog watchdog("a refused folder name");
    Click(ButtonOf(&dialog, LVFolderSelect::kNewFolder));
    answerer.Done();
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[1].message, NewFolderRefusal(dialog.SelectedFolderPath(), "a:b"));
  }
  EXPECT_EQ(dialog.rows.size(), 4u);
  EXPECT_FALSE(dialog.folderCreated);
  // Nothing appeared in the selected folder.
  int entries = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(twsdk::ui::to_utf16(root_ + "/Lens Dadova/_Custom Presets/*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    ++entries;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  // FindFirstFileW lists "." and ".." in any folder that is not a drive root, so a count of 2
  // means the folder is empty.
  EXPECT_EQ(entries, 2) << "only . and ..";
}

// The browser reads the presets folder in the background, so each check waits up to 200 pumps of
// 20 ms.
TEST_F(BrowseDialogsTest, FolderMadeThenCancelRestartsTheBrowserWhichListsIt) {
  ASSERT_NE(AddElement(&flare_, kElementGlow), nullptr);
  editor_ = MakeEditor();
  LVBrowserWindow* browser = editor_->browserWindow;
  ASSERT_NE(browser, nullptr);
  auto listed = [&](const char* name) {
    std::unique_ptr<PresetFolder> tree = browser->CopyPresetFolderTree();
    if (!tree) return false;
    for (const auto& child : tree->children)
      if (child->name == name) return true;
    return false;
  };
  // The browser has read the folder once.
  for (int i = 0; i < 200 && !listed("Alpha"); ++i) Pump(20);
  ASSERT_TRUE(listed("Alpha"));

  LVFolderSelect dialog(editor_.get(), editor_.get(), browser->CopyPresetFolderTree());
  // rows[0] is the root "Lens Dadova", so the new folder is made directly inside it.
  Click(dialog.rows[0]);
  {
    DialogAnswerer answerer({{"New folder name", 0, "Night"}});
    Watchdog watchdog("the new folder's name");
    Click(ButtonOf(&dialog, LVFolderSelect::kNewFolder));
    answerer.Done();
  }
  // The browser only lists the new folder once the dialog has closed.
  EXPECT_FALSE(listed("Night")) << "the browser lists it after its rescan";
  Click(ButtonOf(&dialog, LVFolderSelect::kCancel));
  EXPECT_EQ(dialog.result, 1);
  for (int i = 0; i < 200 && !listed("Night"); ++i) Pump(20);
  EXPECT_TRUE(listed("Night")) << "closing the dialog restarts the browser's loader";
  EXPECT_TRUE(IsFolder(root_ + "/Lens Dadova/Night")) << "the folder stays after CANCEL";
}

// 15 rows take 300 pixels and fit the 301-pixel list. The 16th row sits at y 300, and the list
// grows to 320, 16 × 20.
TEST_F(BrowseDialogsTest, FolderSelectListGrowsSoANewLastRowCanBeScrolledTo) {
  std::vector<std::string> lines{"Lens Dadova"};
  for (int i = 0; i < 14; ++i) lines.push_back("  Folder " + std::to_string(i));
  LVFolderSelect dialog(parent_.get(), nullptr, Tree(lines));
  ASSERT_EQ(dialog.rows.size(), 15u);
  EXPECT_EQ(dialog.list->GetClientSize().height, 301);
  Click(dialog.rows[14]);
  // rows[14] is "Folder 13". It exists only in the in-memory tree until it is made on disk here,
  // so a new folder can be created inside it.
  CreateDirectoryW(twsdk::ui::to_utf16(root_ + "/Lens Dadova/Folder 13").c_str(), nullptr);
  {
    DialogAnswerer answerer({{"New folder name", 0, "Sixteenth"}});
    Watchdog watchdog("the new folder's name");
    Click(ButtonOf(&dialog, LVFolderSelect::kNewFolder));
    answerer.Done();
  }
  ASSERT_EQ(dialog.rows.size(), 16u);
  EXPECT_EQ(dialog.rows[15]->GetPosition().y, 300);
  EXPECT_EQ(dialog.list->GetClientSize().height, 320);
}

TEST_F(BrowseDialogsTest, FolderSelectMatchesItsGoldenPicture) {
  CreateDirectoryA(LV_SCREENSHOT_DIR, nullptr);
  LVFolderSelect dialog(parent_.get(), nullptr,
                        Tree({"Lens Dadova", "  _Custom Presets", "  Cinematic", "    Anamorphic", "    Blockbuster",
                              "  Natural Light", "    Sun", "  Sci-Fi"}));
  // Marks row 3, "Anamorphic", as hovered, so the picture shows the hover look.
  dialog.rows[3]->hover = true;
  TWBitmap shot;
  RenderWindowBitmap(&dialog, shot);
  ASSERT_TRUE(shot);
  ExpectMatchesGolden(*shot, std::string(LV_SCREENSHOT_DIR) + "/editor/save_preset_dialog.png",
                      std::string(LV_EDITOR_GOLDEN_DIR) + "/save_preset_dialog.png");
}

// --- the texture browser

// 25 element pictures and the five custom-layer slots.
SimpleTextureNameLists ThirtyTextures() {
  // Indexes 0 to 24 are pictures, and 25 to 29 are the custom-layer slots.
  std::vector<std::string> element;
  for (int i = 0; i < 25; ++i) element.push_back("Picture " + std::to_string(i));
  for (int k = 1; k <= 5; ++k) element.push_back("Custom Layer " + std::to_string(k));
  return SimpleTextureNameLists(element, {"None"});
}

class TextureBrowserTest : public editor_test::EditorFixture {
 protected:
  // An editor on one Iris shaped by texture `texture`.
  void Open(int32_t texture) {
    // An Iris with shape type 2 and the given texture index. The browser is handed these through
    // the editor.
    FlareElement* iris = AddElement(&flare_, kElementIris);
    ASSERT_NE(iris, nullptr);
    FindParam(iris, pid::kShapeType)->value.index = 2;
    FindParam(iris, pid::kTextureImage)->value.texture.index = texture;
    EditorSession session;
    session.parent = parent_.get();
    session.document = &flare_;
    session.textures = &names_;
    editor_ = std::make_unique<DadovaInterface>(session);
  }
  void TearDown() override {
    editor_.reset();
    EditorFixture::TearDown();
  }
  // Returns a reference into the document, so a browser given its address writes the document's
  // texture directly.
  int32_t& TextureOf(size_t element) {
    return FindParam(flare_.elements[element].get(), pid::kTextureImage)->value.texture.index;
  }
  // The ids of the selected tiles, in tile order.
  static std::vector<int> Framed(const LVTextureBrowser& browser) {
    std::vector<int> framed;
    for (const LVPresetObject* tile : browser.tiles)
      if (tile->selected) framed.push_back(tile->id);
    return framed;
  }

  SimpleTextureNameLists names_ = ThirtyTextures();
  std::unique_ptr<DadovaInterface> editor_;
};

TEST_F(TextureBrowserTest, TilesSitInRowsOfFiveWithTheCustomSlotsFirstAndTheCurrentOneFramed) {
  // Slots fill row 0. Picture i goes at row 1 + i/5, column i%5, with x = 10 + 105 × column and y
  // = 7 + 123 × row. Example: picture 12 is at row 3, column 2, which is (220, 376).
  Open(7);
  int32_t index = 7;
  LVTextureBrowser browser(editor_.get(), editor_.get(), &index);
  EXPECT_EQ(browser.GetText(), "Texture Browser");
  EXPECT_EQ(browser.GetClientSize(), (TWSize{560, 420}));
  ASSERT_EQ(browser.tiles.size(), 30u);
  EXPECT_EQ(browser.list->GetClientSize(), (TWSize{542, 745}));
  EXPECT_EQ(Framed(browser), std::vector<int>{7});
  for (size_t i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    const bool slot = i >= 25;
    const int row = slot ? 0 : 1 + int(i) / 5, column = slot ? int(i) - 25 : int(i) % 5;
    EXPECT_EQ(browser.tiles[i]->GetPosition().x, 10 + column * 105);
    EXPECT_EQ(browser.tiles[i]->GetPosition().y, 7 + row * 123);
    EXPECT_EQ(browser.tiles[i]->GetClientSize(), LVTextureBrowser::kTileSize);
    EXPECT_EQ(browser.entries[i]->name, names_.Name(false, int32_t(i)));
    EXPECT_EQ(browser.tiles[i]->entry, browser.entries[i].get());
    // The first ten pictures and the slots are drawn before the window
    // shows, the rest on the timer.
    EXPECT_EQ(browser.entries[i]->thumbnailDone, i < 10 || slot);
    ASSERT_TRUE(browser.entries[i]->thumbnail);
    EXPECT_EQ(browser.entries[i]->thumbnail->GetWidth(), 93u);
    EXPECT_EQ(browser.entries[i]->thumbnail->GetHeight(), 88u);
    // Each tile shows a white Iris shaped by its own texture.
    const Flare& tileFlare = browser.entries[i]->flare;
    ASSERT_EQ(tileFlare.elements.size(), 1u);
    EXPECT_EQ(tileFlare.elements[0]->type, kElementIris);
    EXPECT_EQ(FindParam(tileFlare.elements[0].get(), pid::kTextureImage)->value.texture.index, int32_t(i));
    EXPECT_EQ(FindParam(tileFlare.elements[0].get(), pid::kShapeType)->value.index, 2);
    EXPECT_EQ(FindParam(&tileFlare, pid::kColor)->value.color.color, -1);
  }
  // Waits up to 100 pumps of 20 ms for the thumbnail timer to draw the rest.
  for (int i = 0; i < 100 && browser.thumbnailTimer.running; ++i) Pump(20);
  EXPECT_FALSE(browser.thumbnailTimer.running);
  for (const auto& entry : browser.entries) EXPECT_TRUE(entry->thumbnailDone);
  EXPECT_EQ(index, 7) << "opening chooses nothing";
}

TEST_F(TextureBrowserTest, AnIndexOutsideTheListFramesNoTile) {
  Open(0);
  // -1, 30 (one past the last tile) and 1000 all lie outside the 30 tiles.
  for (int32_t outside : {-1, 30, 1000}) {
    int32_t index = outside;
    LVTextureBrowser browser(editor_.get(), editor_.get(), &index);
    EXPECT_TRUE(Framed(browser).empty()) << outside;
  }
}

TEST_F(TextureBrowserTest, APressedTileIsWrittenAtOnceWithoutAnUndoStep) {
  Open(2);
  // The browser gets the address of element 0's texture index in the document.
  LVTextureBrowser browser(editor_.get(), editor_.get(), &TextureOf(0));
  const int steps = editor_->historyIndex;
  const size_t history = editor_->history.size();
  Click(browser.tiles[12]);
  EXPECT_EQ(TextureOf(0), 12);
  EXPECT_EQ(Framed(browser), std::vector<int>{12});
  // A double-click picks as well.
  SendMessageW(browser.tiles[27]->hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_EQ(TextureOf(0), 27);
  EXPECT_EQ(Framed(browser), std::vector<int>{27});
  // Picking a tile in the browser itself adds no undo step and leaves the history size unchanged.
  EXPECT_EQ(editor_->historyIndex, steps);
  EXPECT_EQ(editor_->history.size(), history);
}

// The texture control's part, through the modal loop.
TEST_F(TextureBrowserTest, OkKeepsThePickAsOneUndoStepAndCancelPutsTheOldTextureBack) {
  Open(4);
  const int steps = editor_->historyIndex;
  {
    // Answers the modal browser on a timer with tile 9 and the button given; `found` records that
    // the browser was met.
    TextureBrowserAnswer answer{9, LVTextureBrowser::kCancel};
    ThreadTimer timer(100, &AnswerTextureBrowser, &answer);
    Watchdog watchdog("the texture browser, cancelled");
    editor_test::OpenElementTextureBrowser(editor_.get());
    EXPECT_TRUE(answer.found);
  }
  EXPECT_EQ(TextureOf(0), 4);
  EXPECT_EQ(editor_->historyIndex, steps);
  {
    TextureBrowserAnswer answer{9, LVTextureBrowser::kOk};
    ThreadTimer timer(100, &AnswerTextureBrowser, &answer);
    Watchdog watchdog("the texture browser, kept");
    editor_test::OpenElementTextureBrowser(editor_.get());
    EXPECT_TRUE(answer.found);
  }
  EXPECT_EQ(TextureOf(0), 9);
  EXPECT_STREQ(FindParam(flare_.elements[0].get(), pid::kTextureImage)->value.texture.name, "Picture 9");
  // OK adds exactly one step, and StepHistory(false) goes back over it.
  EXPECT_EQ(editor_->historyIndex, steps + 1);
  editor_->StepHistory(false);
  EXPECT_EQ(TextureOf(0), 4) << "one undo step gives the old texture back";
}

// With only a Glow present, opening the browser adds an Iris as element 1, with shape type 2, even
// when the browser is cancelled.
TEST_F(TextureBrowserTest, OpeningForAPictureAddsATextureShapedIrisWhenThereIsNone) {
  ASSERT_NE(AddElement(&flare_, kElementGlow), nullptr);
  EditorSession session;
  session.parent = parent_.get();
  session.document = &flare_;
  session.textures = &names_;
  editor_ = std::make_unique<DadovaInterface>(session);
  TextureBrowserAnswer answer{0, LVTextureBrowser::kCancel};
  ThreadTimer timer(100, &AnswerTextureBrowser, &answer);
  Watchdog watchdog("the texture browser for a picture");
  editor_test::OpenElementTextureBrowser(editor_.get());
  EXPECT_TRUE(answer.found);
  ASSERT_EQ(flare_.elements.size(), 2u);
  EXPECT_EQ(flare_.elements[1]->type, kElementIris);
  EXPECT_EQ(FindParam(flare_.elements[1].get(), pid::kShapeType)->value.index, 2);
}

TEST_F(TextureBrowserTest, BrowserMatchesItsGoldenPicture) {
  // Index 26 is the second custom-layer slot. All thumbnails are finished before the picture is
  // taken.
  Open(26);
  int32_t index = 26;
  LVTextureBrowser browser(editor_.get(), editor_.get(), &index);
  for (int i = 0; i < 100 && browser.thumbnailTimer.running; ++i) Pump(20);
  CreateDirectoryA(LV_SCREENSHOT_DIR, nullptr);
  TWBitmap shot;
  RenderWindowBitmap(&browser, shot);
  ASSERT_TRUE(shot);
  ExpectMatchesGolden(*shot, std::string(LV_SCREENSHOT_DIR) + "/editor/texture_browser.png",
                      std::string(LV_EDITOR_GOLDEN_DIR) + "/texture_browser.png");
}

}  // namespace
