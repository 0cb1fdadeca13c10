// The preset catalogue's scan over a real folder tree, its folder tree
// operations and the rename rules; built and run in both trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/1_core/preset_catalogue.h"
#include "editor/1_core/preset_store.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"

#ifdef _WIN32
#include <process.h>
// Windows spells the process id call with a leading underscore; both branches give ProcessId a
// single name to call.
#define LV_PROCESS_ID _getpid
#else
#include <unistd.h>
#define LV_PROCESS_ID getpid
#endif

namespace fs = std::filesystem;

namespace {

// The id is widened to long so std::to_string takes it the same way on every system; SetUp puts it
// in the folder name so test processes running at the same time never share a folder.
long ProcessId() { return long(LV_PROCESS_ID()); }

// generic_u8string always uses forward slashes, so expected directories are written with "/" even
// on Windows; the byte range copy works whether the call returns std::string or std::u8string.
std::string Utf8(const fs::path& p) {
  const auto s = p.generic_u8string();
  return std::string(s.begin(), s.end());
}

// Builds a one-element flare of the given type and flattens it to the bytes a preset file holds.
// The buffer is sized by FlareFlatSize first. A nonzero flatten result fails the calling test, but
// the buffer is still returned.
std::vector<uint8_t> FlareImage(int32_t type) {
  Flare flare;
  AddElement(&flare, type);
  std::vector<uint8_t> bytes(FlareFlatSize(&flare));
  EXPECT_EQ(FlattenFlare(&flare, bytes.data(), bytes.size()), 0);
  return bytes;
}

// Missing parent folders are made first, so tests can name deep paths directly; the stream
// replaces any existing file's contents.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh folder per test under the system's temporary folder.
class PresetTree : public ::testing::Test {
 protected:
  // The folder name joins the test's name and the process id, so tests in one process and runs of
  // one test in parallel processes each get their own folder.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // One folder per process: ctest runs cases side by side.
    std::error_code ec;
    root = fs::temp_directory_path(ec) /
           (std::string("lv_catalogue_") + info->name() + "_" + std::to_string(ProcessId()));
    // Clears what an earlier run failed to remove, so every test starts from an empty root. The
    // error-code form keeps a missing folder from throwing.
    fs::remove_all(root, ec);
    fs::create_directories(root);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path Lens() const { return root / "Lens Dadova"; }
  // Scans the whole root, with "Lens Dadova" and "Custom Objects" beneath it, through the native
  // store. A stop flag, when given, is passed through unchanged.
  std::unique_ptr<PresetCatalogue> Scan(const std::atomic<bool>* stop = nullptr) {
    return ScanPresetCatalogue(Utf8(root), NativePresetStore(), nullptr, stop);
  }

  fs::path root;
};

// A linear search that returns the first entry with the shown name, or nullptr; tests use the
// nullptr to check that a file was left out.
const PresetEntry* Find(const PresetCatalogue& catalogue, const std::string& name) {
  for (const auto& e : catalogue.entries)
    if (e->name == name) return e.get();
  return nullptr;
}

// Looks only at the folder's direct children, so a nested folder needs a chain of calls.
const PresetFolder* Child(const PresetFolder* folder, const std::string& name) {
  for (const auto& c : folder->children)
    if (c->name == name) return c.get();
  return nullptr;
}

// The first 12 entries must be the built-ins, in ElementPaletteOrder, each holding one element,
// named after it, with no directory and no folder. A failed ASSERT here ends only this helper, not
// the caller.
void ExpectBuiltInsFirst(const PresetCatalogue& catalogue) {
  ASSERT_GE(catalogue.entries.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    const PresetEntry& e = *catalogue.entries[i];
    EXPECT_EQ(e.kind, kPresetBuiltIn);
    ASSERT_EQ(e.flare.elements.size(), 1u);
    EXPECT_EQ(e.flare.elements[0]->type, ElementPaletteOrder[i]);
    EXPECT_EQ(e.name, e.flare.elements[0]->name);
    EXPECT_TRUE(e.dir.empty());
    EXPECT_EQ(e.folder, nullptr);
  }
}

TEST_F(PresetTree, ScanReadsPresetsByNameAndMagicAndBuildsTheFolderTree) {
  const auto glow = FlareImage(kElementGlow);
  WriteBytes(Lens() / "Zeta" / "z.lvp", glow);  // listed before "_Custom Presets" by most systems
  WriteBytes(Lens() / "a.lvp", glow);
  // Both files are taken although neither ends in lower-case ".lvp": one has text after the
  // extension and the other is upper case.
  WriteBytes(Lens() / "x.lvp.bak", glow);
  WriteBytes(Lens() / "X.LVP", FlareImage(kElementStreak));
  WriteBytes(Lens() / "readme.txt", glow);
  std::vector<uint8_t> wrongMagic = glow;
  // Changing only the first byte leaves a file that is complete in size but has the wrong magic.
  wrongMagic[0] = 'Q';
  WriteBytes(Lens() / "wrong.lvp", wrongMagic);
  WriteBytes(Lens() / "short.lvp", {'L', 'V'});
  // Right magic, far too large: refused by its size, never read whole.
  WriteBytes(Lens() / "huge.lvp", glow);
  fs::resize_file(Lens() / "huge.lvp", kMaxPresetFileBytes + 1);
  // A folder whose name starts with a dot is still entered.
  WriteBytes(Lens() / ".hidden" / "h.lvp", glow);
  WriteBytes(Lens() / "A" / "B" / "C" / "c.lvp", glow);
  WriteBytes(Lens() / "A" / "a1.lvp", glow);
  WriteBytes(Lens() / "A" / "a2.lvp", glow);
  // Left empty, so it appears in the tree only as a folder.
  fs::create_directories(Lens() / "_Custom Presets");
  WriteBytes(root / "Custom Objects" / "o.lvp", FlareImage(kElementRing));
  WriteBytes(root / "Custom Objects" / "Sub" / "s.lvp", glow);

  const auto catalogue = Scan();
  ExpectBuiltInsFirst(*catalogue);

  struct Expected {
    const char* name;
    const char* file;
    int kind;
    const char* dirBelowRoot;
  };
  // "a2" is read too but is not listed here. The 8 presets under Lens Dadova (a, x.lvp, X, h, c,
  // a1, a2, z) plus "o" make the 9 counted below.
  const Expected expected[] = {
      {"a", "a.lvp", kPresetFile, "Lens Dadova/"},
      {"x.lvp", "x.lvp.bak", kPresetFile, "Lens Dadova/"},
      {"X", "X.LVP", kPresetFile, "Lens Dadova/"},
      {"h", "h.lvp", kPresetFile, "Lens Dadova/.hidden/"},
      {"c", "c.lvp", kPresetFile, "Lens Dadova/A/B/C/"},
      {"a1", "a1.lvp", kPresetFile, "Lens Dadova/A/"},
      {"z", "z.lvp", kPresetFile, "Lens Dadova/Zeta/"},
      {"o", "o.lvp", kPresetCustomObject, "Custom Objects/"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const PresetEntry* entry = Find(*catalogue, e.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, e.kind);
    EXPECT_EQ(entry->fileName, e.file);
    EXPECT_EQ(entry->dir, Utf8(root) + "/" + e.dirBelowRoot);
    EXPECT_FALSE(entry->thumbnailDone);
    EXPECT_FALSE(entry->flare.elements.empty());
  }
  // "s" lies in a sub-folder of Custom Objects, which the scan does not enter.
  for (const char* absent : {"readme", "wrong", "short", "huge", "s"}) EXPECT_EQ(Find(*catalogue, absent), nullptr) << absent;
  // "X" and "x.lvp" differ only in case and name, so the element type tells that the right file
  // was read.
  EXPECT_EQ(Find(*catalogue, "X")->flare.elements[0]->type, kElementStreak);

  // Presets come after the built-ins, custom objects last.
  const auto& entries = catalogue->entries;
  EXPECT_EQ(entries.back()->kind, kPresetCustomObject);
  // 12 built-ins plus 9 read files: 8 presets and 1 custom object.
  EXPECT_EQ(entries.size(), 12u + 9u);

  // The tree: "_Custom Presets" first; folders hold only their own presets;
  // custom objects have no folder and their sub-folders are not entered.
  const PresetFolder* lens = catalogue->root.get();
  EXPECT_EQ(lens->name, "Lens Dadova");
  ASSERT_FALSE(lens->children.empty());
  EXPECT_EQ(lens->children.front()->name, "_Custom Presets");
  EXPECT_EQ(lens->children.size(), 4u);  // _Custom Presets, Zeta, .hidden, A
  const PresetFolder* a = Child(lens, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->entries.size(), 2u) << "a folder's count is of its own presets";
  const PresetFolder* c = Child(Child(a, "B"), "C");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->entries.size(), 1u);
  EXPECT_EQ(c->entries[0]->folder, c);
  EXPECT_EQ(c->parent->parent, a);
  // Only a.lvp, x.lvp.bak and X.LVP sit directly in Lens Dadova.
  EXPECT_EQ(lens->entries.size(), 3u);
  EXPECT_EQ(Find(*catalogue, "o")->folder, nullptr);
  // The root directory keeps its trailing slash, as entries' dir values do.
  EXPECT_EQ(catalogue->rootDir, Utf8(root) + "/Lens Dadova/");
}

TEST_F(PresetTree, OnlyTheExactCustomPresetsNameMovesToTheFront) {
#ifdef _WIN32
  GTEST_SKIP() << "two names differing in case are one folder on Windows";
#endif
  fs::create_directories(Lens() / "_custom presets");
  fs::create_directories(Lens() / "M");
  const auto catalogue = Scan();
  std::vector<std::string> names;
  for (const auto& c : catalogue->root->children) names.push_back(c->name);
  std::vector<std::string> listed = names;
  EXPECT_EQ(names.size(), 2u);
  // Nothing is moved: the listing's own order stands, whichever it is.
  std::vector<PresetFolderItem> items;
  // The folder order must equal the store's own listing, so a name that differs from "_Custom
  // Presets" only in case gets no special place.
  ASSERT_TRUE(NativePresetStore().List(Utf8(Lens()) + "/", &items));
  std::vector<std::string> order;
  for (const auto& item : items) order.push_back(item.name);
  EXPECT_EQ(listed, order);
}

TEST_F(PresetTree, MissingOrEmptyPresetsFolderGivesTheTwelveBuiltIns) {
  // Covers both a path that does not exist and an empty path; each yields only the built-ins under
  // an empty root folder.
  for (const std::string& folder : {Utf8(root / "does-not-exist"), std::string()}) {
    const auto catalogue = ScanPresetCatalogue(folder, NativePresetStore(), nullptr, nullptr);
    ExpectBuiltInsFirst(*catalogue);
    EXPECT_EQ(catalogue->entries.size(), 12u);
    EXPECT_TRUE(catalogue->root->children.empty());
    EXPECT_TRUE(catalogue->root->entries.empty());
  }
}

TEST_F(PresetTree, LinksAreNotEnteredAndDepthAndPathLengthAreBounded) {
  const auto glow = FlareImage(kElementGlow);
#ifndef _WIN32
  // A link back up the tree: followed, the scan would never end.
  fs::create_directories(Lens() / "L");
  // A link to an ancestor; entering it would make the scan revisit the tree without end.
  fs::create_directory_symlink(Lens(), Lens() / "L" / "loop");
  WriteBytes(root / "elsewhere" / "far.lvp", glow);
  // A link to a folder outside Lens Dadova: neither the link nor the preset behind it may appear.
  fs::create_directory_symlink(root / "elsewhere", Lens() / "linked");
#endif
  // Deeper than the limit: the deepest folders are not entered.
  fs::path deep = Lens();
  // Creates kMaxPresetFolderDepth + 3 nested folders; preset p<i> sits at depth i, so the last
  // readable one is p<kMaxPresetFolderDepth>.
  for (int i = 1; i <= kMaxPresetFolderDepth + 3; ++i) {
    deep /= "d" + std::to_string(i);
    WriteBytes(deep / ("p" + std::to_string(i) + ".lvp"), glow);
  }
#ifndef _WIN32
  // A path past 511 bytes is left out, and nothing overruns. (Wine makes
  // such a path but cannot remove it again.)
  const std::string longName(230, 'n');
  // Two 230-byte folder names, with the root path and "Lens Dadova" in front, make the file's path
  // longer than 511 bytes.
  WriteBytes(Lens() / longName / longName / "long.lvp", glow);
#endif

  const auto catalogue = Scan();
#ifndef _WIN32
  const PresetFolder* l = Child(catalogue->root.get(), "L");
  ASSERT_NE(l, nullptr);
  // "L" is listed as a folder, but the link inside it is not.
  EXPECT_TRUE(l->children.empty());
  EXPECT_EQ(Child(catalogue->root.get(), "linked"), nullptr);
  EXPECT_EQ(Find(*catalogue, "far"), nullptr);
#endif
  EXPECT_NE(Find(*catalogue, "p" + std::to_string(kMaxPresetFolderDepth)), nullptr);
  EXPECT_EQ(Find(*catalogue, "p" + std::to_string(kMaxPresetFolderDepth + 1)), nullptr);
  EXPECT_EQ(Find(*catalogue, "long"), nullptr);
  // No entry that was kept has a directory and file name longer than kMaxPresetPathBytes together.
  for (const auto& e : catalogue->entries) EXPECT_LE(e->dir.size() + e->fileName.size(), kMaxPresetPathBytes);
}

TEST_F(PresetTree, AStoppedScanEndsWithTheBuiltInsOnly) {
  WriteBytes(Lens() / "a.lvp", FlareImage(kElementGlow));
  // The flag is set before the scan starts, so a.lvp is never read; the 12 built-ins are still
  // made.
  std::atomic<bool> stop{true};
  const auto catalogue = Scan(&stop);
  EXPECT_EQ(catalogue->entries.size(), 12u);
}

// A tree A/B plus C for the folder operations.
std::unique_ptr<PresetCatalogue> SmallTree() {
  // Root children are A then C, with B under A. Preset p is owned by the catalogue's entries, and
  // A's list holds only a raw pointer to it.
  auto catalogue = std::make_unique<PresetCatalogue>();
  PresetFolder* a = catalogue->root->AddChild("A");
  a->AddChild("B");
  catalogue->root->AddChild("C");
  auto entry = std::make_unique<PresetEntry>();
  entry->name = "p";
  entry->folder = a;
  a->entries.push_back(entry.get());
  catalogue->entries.push_back(std::move(entry));
  catalogue->rootDir = "/presets/Lens Dadova/";
  return catalogue;
}

TEST(PresetFolders, ShownFolderIsFoundAgainByNamesOrItsDeepestSurvivingParent) {
  auto before = SmallTree();
  // children[0] of the root is A, and A's children[0] is B.
  PresetFolder* b = before->root->children[0]->children[0].get();
  const std::vector<std::string> path = FolderPathNames(b);
  EXPECT_EQ(path, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(FolderPathNames(before->root.get()).empty());
  // The disk path joins rootDir with the names below the root and has no trailing slash; the root
  // itself gives an empty string.
  EXPECT_EQ(FolderDiskPath(*before, b), "/presets/Lens Dadova/A/B");
  EXPECT_EQ(FolderDiskPath(*before, before->root.get()), "");

  auto same = SmallTree();
  // A freshly built tree has other pointers, so B is found by its names alone.
  EXPECT_EQ(FindFolderByNames(same->root.get(), path), same->root->children[0]->children[0].get());
  auto withoutB = SmallTree();
  withoutB->root->children[0]->children.clear();
  // With B gone the search stops at A, the deepest folder on the path that still exists.
  EXPECT_EQ(FindFolderByNames(withoutB->root.get(), path), withoutB->root->children[0].get());
  auto withoutA = SmallTree();
  withoutA->root->children.erase(withoutA->root->children.begin());
  // Removing A also removes B, so the search falls back to the root.
  EXPECT_EQ(FindFolderByNames(withoutA->root.get(), path), withoutA->root.get());
}

TEST(PresetFolders, TreeCopyHasNamesAndShapeButNoEntriesAndRemovalsHandBack) {
  auto catalogue = SmallTree();
  const auto copy = CopyFolderTree(*catalogue->root);
  ASSERT_EQ(copy->children.size(), 2u);
  EXPECT_EQ(copy->name, "Lens Dadova");
  EXPECT_EQ(copy->children[0]->name, "A");
  EXPECT_EQ(copy->children[0]->parent, copy.get());
  EXPECT_EQ(copy->children[0]->children[0]->name, "B");
  EXPECT_EQ(copy->children[0]->children[0]->parent, copy->children[0].get());
  EXPECT_TRUE(copy->children[0]->entries.empty());
  copy->children[1]->AddChild("new");
  EXPECT_TRUE(catalogue->root->children[1]->children.empty()) << "the copy is separate";

  PresetFolder* a = catalogue->root->children[0].get();
  PresetEntry* p = catalogue->entries[0].get();
  // Remove unlinks p from both the catalogue's list and A's list, and hands ownership back; a
  // second Remove of p finds nothing and returns nullptr.
  auto taken = catalogue->Remove(p);
  EXPECT_EQ(taken.get(), p);
  EXPECT_TRUE(catalogue->entries.empty());
  EXPECT_TRUE(a->entries.empty());
  EXPECT_EQ(catalogue->Remove(p), nullptr);
  // The root cannot be removed. Removing A hands it back with B still inside, and leaves C as the
  // only child.
  EXPECT_EQ(catalogue->RemoveFolder(catalogue->root.get()), nullptr);
  auto gone = catalogue->RemoveFolder(a);
  EXPECT_EQ(gone.get(), a);
  ASSERT_EQ(catalogue->root->children.size(), 1u);
  EXPECT_EQ(catalogue->root->children[0]->name, "C");
}

TEST(PresetNames, ShownNamesAndRenamedFilesKeepWhatFollowsTheName) {
  EXPECT_EQ(PresetDisplayName("x.lvp.bak"), "x.lvp");
  EXPECT_EQ(PresetDisplayName("X.LVP"), "X");
  EXPECT_EQ(PresetDisplayName("plain"), "plain");
  // The extension is matched in any case and may be followed by more text, but ".lv" alone is not
  // enough.
  EXPECT_TRUE(IsPresetFileName("a.LvP.old"));
  EXPECT_FALSE(IsPresetFileName("a.lv"));

  struct Case {
    const char* file;
    const char* newName;
    const char* renamed;
  };
  // The file keeps what follows the shown name. x.lvp.bak renamed "y" or "y.lvp" becomes y.lvp.bak
  // both times, so ".lvp" is never doubled.
  for (const Case& c : {Case{"a.lvp", "b", "b.lvp"}, Case{"X.LVP", "Y", "Y.LVP"},
                        Case{"x.lvp.bak", "y", "y.lvp.bak"}, Case{"x.lvp.bak", "y.lvp", "y.lvp.bak"}}) {
    PresetEntry entry;
    entry.fileName = c.file;
    entry.name = PresetDisplayName(c.file);
    EXPECT_EQ(RenamedFileName(entry, c.newName), c.renamed) << c.file << " -> " << c.newName;
  }
}

TEST(PresetNames, RenameRefusesNamesThatAreNotOneSafeFileName) {
  PresetEntry entry;
  entry.dir = "/presets/Lens Dadova/";
  entry.fileName = "a.lvp";
  entry.name = "a";
  // Each of these must give a non-empty refusal text: path parts and separators, a reserved device
  // name with or without an extension, a trailing dot, a control byte, empty text, a leading
  // space, and 600 bytes.
  for (const std::string& bad : {std::string(".."), std::string("a/b"), std::string("a\\b"), std::string("x:y"),
                                std::string("CON"), std::string("con.txt"), std::string("trail."),
                                std::string("ctl\x01"), std::string(""), std::string(" lead"),
                                std::string(600, 'n')})
    EXPECT_FALSE(RenameRefusal(entry, bad).empty()) << "[" << bad << "]";
  // An empty result means the name is accepted. Percent signs, spaces and escaped non-ASCII bytes
  // are all ordinary characters here.
  for (const std::string good : {"b", "100% glow", "%s %d", "two words", "n\xC3\xA4me"})
    EXPECT_EQ(RenameRefusal(entry, good), "") << good;
}

}  // namespace
