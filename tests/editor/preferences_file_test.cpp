// The preferences file's bytes without a window: the writer's exact layout,
// every field through a write and a read, the reader on hand-made and cut
// files, docking trees good and bad, and a write that fails part-way.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../installer/failing_file_system.h"
#include "../installer/scratch_folder.h"
#include "editor/1_core/preferences_file.h"
#include "tree_shape.h"
#include "twsdk/ui/core/file_system.h"

namespace {

// A file as a test spells it: the magic number, then records.
class FileBytes {
 public:
  // Every file starts with the magic number in little-endian order. A FileBytes with no records is
  // therefore still a file the reader accepts, as RefusesWhatIsNoPreferencesFile checks.
  FileBytes() { U32(kPreferencesMagic); }
  FileBytes& Record(uint16_t tag, std::vector<uint8_t> payload) {
    // The stated length comes from the payload's size, cut to 16 bits. The payloads here stay far
    // below 65536 bytes.
    return Record(tag, uint16_t(payload.size()), payload);
  }
  // A record whose stated length differs from its payload's.
  FileBytes& Record(uint16_t tag, uint16_t length, const std::vector<uint8_t>& payload) {
    // The tag and the length are written as given, however the length compares with the payload.
    // Several reader cases depend on exactly that mismatch.
    U16(tag);
    U16(length);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return *this;
  }
  // The end record carries one zero byte, so it adds five bytes: kTagEnd, the length 1, then 0.
  FileBytes& End() { return Record(kTagEnd, {0}); }
  // Low byte first, so 300 becomes 2C 01.
  void U16(uint16_t v) { bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8)}); }
  void U32(uint32_t v) {
    // The shifts 0, 8, 16 and 24 push the bytes from low to high, so 0x01020304 gives 04 03 02 01.
    for (int s = 0; s < 32; s += 8) bytes.push_back(uint8_t(v >> s));
  }
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> I32(int32_t v) {
  // Casting to uint32_t before shifting keeps negative values well defined: -8 gives F8 FF FF FF,
  // as the writer test expects.
  return {uint8_t(v), uint8_t(uint32_t(v) >> 8), uint8_t(uint32_t(v) >> 16), uint8_t(uint32_t(v) >> 24)};
}
// Two ints back to back make 8 bytes, the form that position, window-size and panel-size records
// take.
std::vector<uint8_t> Pair(int32_t a, int32_t b) {
  std::vector<uint8_t> p = I32(a);
  const std::vector<uint8_t> second = I32(b);
  p.insert(p.end(), second.begin(), second.end());
  return p;
}
std::vector<uint8_t> Padded(std::vector<uint8_t> p, size_t size) {
  // resize pads with zeros, but it also cuts a longer payload down to size.
  p.resize(size, 0);
  return p;
}
std::vector<uint8_t> Folder(const std::string& text) {
  // Text shorter than kPresetsFolderBytes gets at least one NUL from the padding; text of that
  // length or more has none.
  return Padded(std::vector<uint8_t>(text.begin(), text.end()), kPresetsFolderBytes);
}

// Returns whatever the decoder filled in, even when it refused the bytes. When ok is given, it
// receives the decoder's result.
StoredPreferences Decode(const std::vector<uint8_t>& bytes, bool globalsOnly = false, bool* ok = nullptr) {
  StoredPreferences stored;
  const bool read = DecodePreferences(bytes.data(), bytes.size(), globalsOnly, &stored);
  if (ok) *ok = read;
  return stored;
}

// A panel as plain fields, named for the tree's picture.
class Panel : public DockLeaf {
 public:
  // Each panel reports itself shown at 100 by 100 with a 10 by 10 minimum and ignores placement,
  // so trees built from these panels differ only in where the names sit.
  explicit Panel(const char* n) : name(n) {}
  bool LeafShown() override { return true; }
  bool LeafRedrawSuspended() override { return false; }
  DockSize LeafCurrentSize() override { return {100, 100}; }
  void SetLeafCurrentSize(DockSize) override {}
  DockSize LeafMinimumSize() override { return {10, 10}; }
  void PlaceLeaf(DockPoint, DockSize) override {}
  std::string name;
};

class LayoutTreeTest : public ::testing::Test {
 protected:
  std::string Shape() {
    // The cast holds because every leaf placed by BuildLayoutTree in these tests comes from
    // Leaves().
    return TreeShape(tree.root, [](DockLeaf* leaf) { return static_cast<Panel*>(leaf)->name; });
  }
  // Leaves and Ids list the panels in the same order; in ATreeReadBackIsTheTreeWritten, id 1 ends
  // up as Preview, the first of them.
  std::array<DockLeaf*, 4> Leaves() { return {&preview, &stack, &editor, &browser}; }
  StoredPanels Ids() { return {&preview, &stack, &editor, &browser}; }

  Panel preview{"Preview"}, stack{"Stack"}, editor{"Editor"}, browser{"Browser"};
  DockTree tree;
};

// Zero-fills the rest of the tree payload, so a test spells only the bytes that matter.
std::vector<uint8_t> TreeBytes(std::vector<uint8_t> start) { return Padded(std::move(start), kLayoutTreeBytes); }

std::array<uint8_t, kLayoutTreeBytes> DefaultTreeBytes() {
  std::array<uint8_t, kLayoutTreeBytes> bytes{};
  // These ten bytes, zero-padded, are what EncodeLayoutTree writes for DefaultStoredLayout, as
  // TheDefaultTreeWritesAsTheFileHoldsIt checks.
  const uint8_t start[] = {0xFF, 0xFF, 1, 2, 1, 0xFF, 3, 4, 1, 3};
  std::memcpy(bytes.data(), start, sizeof start);
  return bytes;
}

}  // namespace

TEST(PreferencesWriter, WritesTheFileByteForByte) {
  // Only the position, the size and the folder are set. Every other record in the expected bytes
  // is what the writer puts for a field left unset.
  StoredPreferences values;
  values.windowPosition = DockPoint{-8, 30};
  values.windowSize = DockSize{1200, 800};
  values.presetsFolder = "C:\\P";
  const std::vector<uint8_t> bytes = EncodePreferences(values, DefaultTreeBytes());
  ASSERT_EQ(bytes.size(), kPreferencesFileBytes);

  // Everything is little-endian. Tag 20 carries -8 as F8 FF FF FF and then 30, tag 21 carries 1200
  // as B0 04 and 800 as 20 03, and tag 22 carries one zero byte. The first panel's records follow:
  // 100 and 350 under tag 50, and a one under tag 61.
  const std::vector<uint8_t> head = {0x4B, 0xA2, 0x3D, 0xF8,  // magic
                                     20, 0, 8, 0, 0xF8, 0xFF, 0xFF, 0xFF, 30, 0, 0, 0,
                                     21, 0, 8, 0, 0xB0, 4, 0, 0, 0x20, 3, 0, 0,
                                     22, 0, 1, 0, 0,
                                     50, 0, 8, 0, 100, 0, 0, 0, 0x5E, 1, 0, 0,
                                     61, 0, 1, 0, 1};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(head.size())), head);
  // Then Stack, Editor and Browser the same way, and the tree.
  const size_t tree = 4 + 12 + 12 + 5 + 4 * 17;
  // Magic, position, size and the maximized record take 4+12+12+5 bytes, and each panel's size and
  // shown records take 12+5. The tree record therefore starts at byte 101, with low tag byte 60
  // and low length byte 50.
  EXPECT_EQ(bytes[tree], 60);
  EXPECT_EQ(bytes[tree + 2], 50);
  const std::array<uint8_t, kLayoutTreeBytes> defaultTree = DefaultTreeBytes();
  // These are the 50 payload bytes after the tree record's 4-byte header.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + tree + 4, bytes.begin() + tree + 54),
            std::vector<uint8_t>(defaultTree.begin(), defaultTree.end()));
  // Six four-byte switch records tagged 100 to 103 and 200 to 201 come next. Then comes tag 300
  // (2C 01) with length 512 (00 02): a 512-byte folder payload that starts with C:\P and its NUL.
  const std::vector<uint8_t> switches = {100, 0, 4, 0, 1, 0, 0, 0, 101, 0, 4, 0, 0, 0, 0, 0,
                                         102, 0, 4, 0, 0, 0, 0, 0, 103, 0, 4, 0, 2, 0, 0, 0,
                                         200, 0, 4, 0, 1, 0, 0, 0, 201, 0, 4, 0, 0, 0, 0, 0,
                                         0x2C, 1, 0, 2, 'C', ':', '\\', 'P', 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + tree + 54, bytes.begin() + tree + 54 + long(switches.size())),
            switches);
  // The rest of the folder buffer is zeros, then the end record.
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 5, bytes.end()), (std::vector<uint8_t>{0, 0, 1, 0, 0}));
  // The byte just before the end record is the folder buffer's last byte, still zero.
  EXPECT_EQ(bytes[bytes.size() - 6], 0);
}

TEST(PreferencesWriter, EveryFieldComesBackFromItsFile) {
  // Most values differ from what the writer put for unset fields above. The folder holds two- and
  // three-byte UTF-8 sequences, so the round trip shows each field is really written and read.
  StoredPreferences values;
  values.windowPosition = DockPoint{-1920, 44};
  values.windowSize = DockSize{1500, 900};
  values.maximized = true;
  values.panelSizes = {DockSize{120, 360}, DockSize{451, 301}, DockSize{422, 303}, DockSize{424, 305}};
  values.panelShown = {true, false, true, false};
  values.showAnimation = false;
  values.defaultBlendScreen = true;
  values.useHostColorPicker = true;
  values.browserCategory = 3;
  values.gpuSelfTest = false;
  values.gpuDisabled = true;
  values.presetsFolder = "D:\\Dokumente \xc3\xa4\\Presets \xe6\x97\xa5";
  const std::vector<uint8_t> tree = TreeBytes({0xFF, 1, 0xFF, 2, 0xFF, 3, 4, 3, 0, 2});
  std::array<uint8_t, kLayoutTreeBytes> treeArray{};
  std::memcpy(treeArray.data(), tree.data(), tree.size());

  bool ok = false;
  const StoredPreferences read = Decode(EncodePreferences(values, treeArray), false, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(read.windowPosition, values.windowPosition);
  EXPECT_EQ(read.windowSize, values.windowSize);
  EXPECT_EQ(read.maximized, values.maximized);
  EXPECT_EQ(read.panelSizes, values.panelSizes);
  EXPECT_EQ(read.panelShown, values.panelShown);
  EXPECT_EQ(read.showAnimation, values.showAnimation);
  EXPECT_EQ(read.defaultBlendScreen, values.defaultBlendScreen);
  EXPECT_EQ(read.useHostColorPicker, values.useHostColorPicker);
  EXPECT_EQ(read.browserCategory, values.browserCategory);
  EXPECT_EQ(read.gpuSelfTest, values.gpuSelfTest);
  EXPECT_EQ(read.gpuDisabled, values.gpuDisabled);
  EXPECT_EQ(read.presetsFolder, values.presetsFolder);
  ASSERT_TRUE(read.layout.has_value());
  ASSERT_EQ(read.layout->nodes.size(), 3u);
  // Only the node count and the root kind are checked here; ATreeReadBackIsTheTreeWritten checks
  // the whole shape.
  EXPECT_EQ(read.layout->nodes[0].kind, kSplitBLeftOfA);

  // Only the global records in globals-only mode.
  const StoredPreferences globals = Decode(EncodePreferences(values, treeArray), true);
  // In globals-only mode the renderer switch and the folder come back, while the window, layout,
  // animation, category and panel fields stay unset. Each operand of || is an optional tested for
  // a value.
  EXPECT_EQ(globals.gpuDisabled, true);
  EXPECT_EQ(globals.presetsFolder, values.presetsFolder);
  EXPECT_FALSE(globals.windowPosition || globals.layout || globals.showAnimation || globals.browserCategory ||
               globals.panelSizes[0] || globals.panelShown[1]);
}

TEST(PreferencesReader, ReadsRecordsAsTheyComeAndChecksEachValue) {
  // Exactly kPresetsFolderBytes non-NUL bytes: a full-size folder payload with no terminator.
  const std::vector<uint8_t> noNul(kPresetsFolderBytes, 'a');
  struct Case {
    const char* name;
    FileBytes file;
    bool globalsOnly;
    // Each case decodes its bytes and hands the result to check, which holds that case's
    // expectations.
    std::function<void(const StoredPreferences&)> check;
  };
  const Case cases[] = {
      {"magic and end only: nothing set", FileBytes().End(), false,
       [](const StoredPreferences& s) {
         // A file holding only the end record leaves every optional without a value.
         EXPECT_FALSE(s.windowPosition || s.windowSize || s.layout || s.presetsFolder || s.gpuSelfTest);
       }},
      {"globals only: 20 and 60 skipped, 300 applies",
       FileBytes()
           .Record(kTagWindowPosition, Pair(5, 6))
           .Record(kTagLayoutTree, TreeBytes({0xFF, 1, 2, 1}))
           .Record(kTagPresetsFolder, Folder("E:\\x"))
           .End(),
       true,
       [](const StoredPreferences& s) {
         // Tags 20 and 60 are valid but skipped in globals-only mode, while tag 300 still applies.
         EXPECT_FALSE(s.windowPosition.has_value());
         EXPECT_FALSE(s.layout.has_value());
         EXPECT_EQ(s.presetsFolder, "E:\\x");
       }},
      {"an unknown tag is skipped by its length",
       FileBytes()
           .Record(kTagMaximized, {1})
           .Record(999, {1, 2, 3, 4, 5, 6, 7})
           .Record(kTagBrowserCategory, I32(0))
           .End(),
       false,
       [](const StoredPreferences& s) {
         // Tag 999 with length 7 is passed over by its stated length, so the category record after
         // it lines up and is read.
         EXPECT_EQ(s.maximized, true);
         EXPECT_EQ(s.browserCategory, 0);
       }},
      {"a renderer switch of 5 is on", FileBytes().Record(kTagGpuDisabled, I32(5)).End(), true,
       [](const StoredPreferences& s) { EXPECT_EQ(s.gpuDisabled, true); }},
      {"a record shorter than its payload is skipped, the next one found",
       FileBytes().Record(kTagWindowSize, 4, I32(1200)).Record(kTagGpuSelfTest, I32(0)).End(), false,
       [](const StoredPreferences& s) {
         // A window-size record stating 4 bytes is too short for the two ints it needs and is
         // ignored. Reading still moves 4 bytes on and finds the next record.
         EXPECT_FALSE(s.windowSize.has_value());
         EXPECT_EQ(s.gpuSelfTest, false);
       }},
      {"a longer record reads its payload from its start",
       FileBytes().Record(kTagPanelSize + 2, Padded(Pair(400, 250), 20)).Record(kTagPanelShown + 3, {0}).End(),
       false,
       [](const StoredPreferences& s) {
         // The 20-byte panel-size record uses its first 8 bytes, 400 and 250, and skips the other
         // 12. The offsets +2 and +3 address the third and fourth panels.
         EXPECT_EQ(s.panelSizes[2], (DockSize{400, 250}));
         EXPECT_EQ(s.panelShown[3], false);
       }},
      {"no end record: the records up to the end apply", FileBytes().Record(kTagDefaultBlendScreen, I32(1)), false,
       [](const StoredPreferences& s) { EXPECT_EQ(s.defaultBlendScreen, true); }},
      {"the end record stops reading",
       FileBytes().End().Record(kTagUseHostColorPicker, I32(1)), false,
       [](const StoredPreferences& s) { EXPECT_FALSE(s.useHostColorPicker.has_value()); }},
      {"categories other than 0, 2 and 3 become 2",
       FileBytes().Record(kTagBrowserCategory, I32(1)).End(), false,
       [](const StoredPreferences& s) { EXPECT_EQ(s.browserCategory, 2); }},
      {"window and panel sides must be positive and plausible",
       FileBytes()
           .Record(kTagWindowSize, Pair(0, 700))
           .Record(kTagPanelSize, Pair(-5, 100))
           .Record(kTagPanelSize + 1, Pair(100, kLargestStoredSide + 1))
           .Record(kTagPanelSize + 3, Pair(1, 1))
           .End(),
       false,
       [](const StoredPreferences& s) {
         // Width 0, width -5 and a height one over kLargestStoredSide each make the reader refuse
         // their record. 1 by 1 is accepted, and the unset panelSizes[2] stays empty.
         EXPECT_FALSE(s.windowSize || s.panelSizes[0] || s.panelSizes[1]);
         EXPECT_EQ(s.panelSizes[3], (DockSize{1, 1}));
       }},
      {"a presets folder without its NUL is refused",
       FileBytes().Record(kTagPresetsFolder, Folder("F:\\kept")).Record(kTagPresetsFolder, noNul).End(), true,
       [](const StoredPreferences& s) { EXPECT_EQ(s.presetsFolder, "F:\\kept"); }},
      {"a presets folder that is no UTF-8 is refused",
       FileBytes().Record(kTagPresetsFolder, Folder("G:\\\xff\xfe")).End(), true,
       [](const StoredPreferences& s) { EXPECT_FALSE(s.presetsFolder.has_value()); }},
      {"a cut presets folder record is refused",
       FileBytes().Record(kTagPresetsFolder, {'H', ':', 0}).End(), true,
       [](const StoredPreferences& s) { EXPECT_FALSE(s.presetsFolder.has_value()); }},
      {"a bad tree after a good one leaves the default",
       FileBytes()
           .Record(kTagLayoutTree, TreeBytes({0xFF, 0xFF, 1, 2, 1, 0xFF, 3, 4, 1, 3}))
           .Record(kTagLayoutTree, TreeBytes({0xFF, 0xFF, 1, 2, 1, 0xFF, 3, 3, 1, 3}))
           .End(),
       false, [](const StoredPreferences& s) { EXPECT_FALSE(s.layout.has_value()); }},
  };
  // Every case must still report a readable file: bad records are dropped, not the whole file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool ok = false;
    const StoredPreferences s = Decode(c.file.bytes, c.globalsOnly, &ok);
    EXPECT_TRUE(ok);
    c.check(s);
  }
}

TEST(PreferencesReader, RefusesWhatIsNoPreferencesFile) {
  // An empty buffer, three bytes of the magic, and four bytes that differ from it in the last byte
  // (followed by an end record) must all be refused.
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{0x4B, 0xA2, 0x3D},
                                            std::vector<uint8_t>{0x4B, 0xA2, 0x3D, 0xF9, 0, 0, 1, 0, 0}}) {
    bool ok = true;
    Decode(bytes, false, &ok);
    EXPECT_FALSE(ok) << bytes.size() << " bytes";
  }
  bool ok = false;
  Decode(FileBytes().bytes, false, &ok);
  EXPECT_TRUE(ok) << "the magic number alone is a file without records";
}

// A written file cut at every length: reading ends, and exactly the
// records that lie whole within the bytes apply.
TEST(PreferencesReader, AFileCutAnywhereAppliesOnlyWholeRecords) {
  // Every field is set, so each record the writer emits matches a field that the switch below can
  // inspect.
  StoredPreferences values;
  values.windowPosition = DockPoint{10, 20};
  values.windowSize = DockSize{1100, 740};
  values.maximized = true;
  values.panelSizes = {DockSize{101, 351}, DockSize{451, 301}, DockSize{421, 301}, DockSize{421, 302}};
  values.panelShown = {false, false, false, false};
  values.showAnimation = false;
  values.defaultBlendScreen = true;
  values.useHostColorPicker = true;
  values.browserCategory = 0;
  values.gpuSelfTest = false;
  values.gpuDisabled = true;
  values.presetsFolder = "P";
  const std::vector<uint8_t> whole = EncodePreferences(values, DefaultTreeBytes());
  // Where each record's bytes end, by tag.
  std::vector<std::pair<uint16_t, size_t>> ends;
  // Walks the written file from just past the magic, adding each record's 4-byte header and stated
  // length, to learn where every record ends.
  for (size_t at = 4; at < whole.size();) {
    const uint16_t tag = uint16_t(whole[at] | whole[at + 1] << 8);
    const size_t length = size_t(whole[at + 2] | whole[at + 3] << 8);
    at += 4 + length;
    ends.push_back({tag, at});
  }
  // Cuts run from the magic alone up to the whole file. A record must count as present exactly
  // when its last byte lies before the cut.
  for (size_t cut = 4; cut <= whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    // Decode's ok is not checked here; only which fields were set.
    const StoredPreferences s = Decode(std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
    for (const auto& [tag, end] : ends) {
      const bool whole_record = end <= cut;
      bool present = false;
      switch (tag) {
        case kTagWindowPosition: present = s.windowPosition.has_value(); break;
        case kTagWindowSize: present = s.windowSize.has_value(); break;
        case kTagMaximized: present = s.maximized.has_value(); break;
        case kTagLayoutTree: present = s.layout.has_value(); break;
        case kTagShowAnimation: present = s.showAnimation.has_value(); break;
        case kTagDefaultBlendScreen: present = s.defaultBlendScreen.has_value(); break;
        case kTagUseHostColorPicker: present = s.useHostColorPicker.has_value(); break;
        case kTagBrowserCategory: present = s.browserCategory.has_value(); break;
        case kTagGpuSelfTest: present = s.gpuSelfTest.has_value(); break;
        case kTagGpuDisabled: present = s.gpuDisabled.has_value(); break;
        case kTagPresetsFolder: present = s.presetsFolder.has_value(); break;
        // continue moves on to the next record, since the end record sets no field.
        case kTagEnd: continue;
        default:
          // Panel-size tags lie below kTagLayoutTree and panel-shown tags lie above it. The
          // comparison picks the array, and the offset from the first tag picks the panel.
          present = tag < kTagLayoutTree ? s.panelSizes[size_t(tag - kTagPanelSize)].has_value()
                                         : s.panelShown[size_t(tag - kTagPanelShown)].has_value();
      }
      EXPECT_EQ(present, whole_record) << "tag " << tag;
    }
  }
}

TEST_F(LayoutTreeTest, TheDefaultTreeWritesAsTheFileHoldsIt) {
  // Builds the default layout from the four panels, then checks both its picture and that encoding
  // it gives DefaultTreeBytes.
  BuildLayoutTree(&tree, DefaultStoredLayout(), Leaves());
  EXPECT_EQ(Shape(), "((Preview/Stack)|(Editor/Browser))");
  EXPECT_EQ(EncodeLayoutTree(tree.root, Ids()), DefaultTreeBytes());
  // The panels enter the drop candidates in panel order.
  EXPECT_EQ(tree.enteredLeaves, (std::vector<DockLeaf*>{&preview, &stack, &editor, &browser}));
}

TEST_F(LayoutTreeTest, ATreeReadBackIsTheTreeWritten) {
  StoredLayout layout;
  // The nodes are read into layout, and BuildLayoutTree then attaches Leaves() to them.
  ASSERT_TRUE(ReadLayoutTree(TreeBytes({0xFF, 1, 0xFF, 2, 0xFF, 3, 4, 3, 0, 2}).data(), kLayoutTreeBytes, &layout));
  BuildLayoutTree(&tree, layout, Leaves());
  // Root kind 2 (B left of A), its B a node of kind 0 (B above A) over Stack
  // and a node of kind 3 (A left of B) over Editor and Browser.
  EXPECT_EQ(Shape(), "(((Editor|Browser)/Stack)|Preview)");
  // The parent links must point back up at every level, not just the child links.
  EXPECT_EQ(tree.root.node->a.leaf, &preview);
  EXPECT_EQ(tree.root.node->b.node->parent, tree.root.node);
  EXPECT_EQ(tree.root.node->b.node->b.node->parent, tree.root.node->b.node);
  std::array<uint8_t, kLayoutTreeBytes> written{};
  const uint8_t start[] = {0xFF, 1, 0xFF, 2, 0xFF, 3, 4, 3, 0, 2};
  std::memcpy(written.data(), start, sizeof start);
  // Writing the built tree gives back the same ten bytes it was read from.
  EXPECT_EQ(EncodeLayoutTree(tree.root, Ids()), written);

  // A node of a kind outside 0 to 3 is written, and read, as kind 3.
  tree.root.node->kind = 7;
  // Index 9 is where the root's kind 2 stood in the bytes above, so it now holds the fallback 3.
  EXPECT_EQ(EncodeLayoutTree(tree.root, Ids())[9], 3);
  // The kinds 9, 200 and 0xEE stand where the default layout's bytes hold its three kinds.
  ASSERT_TRUE(ReadLayoutTree(TreeBytes({0xFF, 0xFF, 1, 2, 9, 0xFF, 3, 4, 200, 0xEE}).data(), kLayoutTreeBytes,
                             &layout));
  for (const StoredLayoutNode& node : layout.nodes) EXPECT_EQ(node.kind, kSplitALeftOfB);
}

TEST(LayoutTree, OnlyATreeOfTheFourPanelsEachOnceIsRead) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a repeated id", TreeBytes({0xFF, 0xFF, 1, 2, 1, 0xFF, 3, 1, 1, 3})},
      {"a missing id", TreeBytes({0xFF, 0xFF, 1, 2, 1, 3, 3})},
      {"id 5", TreeBytes({0xFF, 0xFF, 1, 2, 1, 0xFF, 3, 5, 1, 3})},
      {"id 0", TreeBytes({0xFF, 0xFF, 1, 2, 1, 0xFF, 3, 0, 1, 3})},
      {"fifty FF bytes", std::vector<uint8_t>(kLayoutTreeBytes, 0xFF)},
      {"first byte not FF", TreeBytes({1, 0xFF, 2, 0xFF, 3, 4, 1, 1})},
      {"a fourth node", TreeBytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 1, 3, 1, 4, 1})},
      {"all zeros", TreeBytes({})},
      {"the bytes end inside the tree", {0xFF, 0xFF, 1, 2, 1, 0xFF, 3, 4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoredLayout layout;
    // A refused tree must leave layout without nodes, so a caller never sees a half-read tree.
    EXPECT_FALSE(ReadLayoutTree(c.bytes.data(), c.bytes.size(), &layout));
    EXPECT_TRUE(layout.nodes.empty());
    // The cut tree is shorter than a tree record's payload, so it is tried only on ReadLayoutTree.
    if (c.bytes.size() != kLayoutTreeBytes) continue;
    // In a file: the record is read, its tree is not.
    bool ok = false;
    // The file itself still decodes; only its layout stays unset.
    EXPECT_FALSE(Decode(FileBytes().Record(kTagLayoutTree, c.bytes).End().bytes, false, &ok).layout.has_value());
    EXPECT_TRUE(ok);
  }
}

TEST(PreferencesFile, AWriteThatFailsPartWayLeavesTheOldFile) {
  lv_test::ScratchFolder scratch;
  // A data folder outside any ANSI code page.
  const std::string folder = scratch.root().u8string() + "/Dokumente \xc3\xa4 \xe6\x97\xa5";
  std::filesystem::create_directories(std::filesystem::u8path(folder));
  // The path is captured while the folder is set, and the folder is cleared right after so that
  // later tests start with no data folder.
  SetPreferencesFolder(folder);
  const std::wstring path = PreferencesFilePath();
  SetPreferencesFolder("");
  ASSERT_FALSE(path.empty());

  StoredPreferences first;
  first.presetsFolder = "first";
  const std::vector<uint8_t> old = EncodePreferences(first, DefaultTreeBytes());
  ASSERT_TRUE(WritePreferencesFile(twsdk::ui::native_file_system(), path, old));
  // The file is read back through u8path so that the non-ASCII folder name survives.
  const auto file = std::filesystem::u8path(folder + "/LumivanePref.dat");
  EXPECT_EQ(lv_test::read_bytes(file), old);

  StoredPreferences second;
  second.presetsFolder = "second";
  const std::vector<uint8_t> next = EncodePreferences(second, DefaultTreeBytes());
  // Three faults: the disk filling after room bytes, the close failing, and the final replace
  // failing.
  for (auto fault : {lv_test::FailingFileSystem::Fault::DiskFullAfter, lv_test::FailingFileSystem::Fault::CloseFails,
                     lv_test::FailingFileSystem::Fault::ReplaceFails}) {
    SCOPED_TRACE(int(fault));
    lv_test::FailingFileSystem failing;
    failing.fault = fault;
    // 300 bytes is less than the new file, whose folder record alone carries 512 payload bytes, so
    // DiskFullAfter strikes in the middle of the write.
    failing.room = 300;
    EXPECT_FALSE(WritePreferencesFile(failing, path, next));
    EXPECT_EQ(lv_test::read_bytes(file), old);
    // Nothing is left beside it.
    size_t files = 0;
    // Exactly one entry means whatever the failed write created along the way is gone again.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder))) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 1u);
  }
  // A write through the native file system then replaces the old file.
  ASSERT_TRUE(WritePreferencesFile(twsdk::ui::native_file_system(), path, next));
  EXPECT_EQ(lv_test::read_bytes(file), next);
}

TEST(PreferencesFile, NoDataFolderMeansNoFile) {
  SetPreferencesFolder("");
  // With no data folder set there is no path, so nothing is written.
  EXPECT_TRUE(PreferencesFilePath().empty());
  SetPreferencesFolder("C:\\Users\\u\\Documents\\Tarnwell\\Lumivane");
  // The file name is joined to the folder with a backslash and returned as a wide string.
  EXPECT_EQ(PreferencesFilePath(), L"C:\\Users\\u\\Documents\\Tarnwell\\Lumivane\\LumivanePref.dat");
  SetPreferencesFolder("");
}

TEST(PreferencesFile, GlobalRecordsGoToTheGlobalsAndTheRenderersSwitches) {
  // ApplyGlobalPreferences writes process-wide globals, so they are saved here and restored at the
  // end for the tests that follow.
  const bool animation = PrefShowAnimation, blend = PrefDefaultBlendScreen, picker = PrefUseHostColorPicker;
  char folder[kPresetsFolderBytes];
  std::memcpy(folder, presetsFolder, sizeof folder);

  std::strcpy(presetsFolder, "kept");
  StoredPreferences stored;
  // An empty folder, a flipped animation switch and both renderer switches; defaultBlendScreen and
  // useHostColorPicker stay unset.
  stored.presetsFolder = "";
  stored.showAnimation = !animation;
  stored.gpuSelfTest = false;
  stored.gpuDisabled = true;
  // Both outputs start opposite to the stored switches, so a change is visible.
  uint8_t selfTest = 1, disabled = 0;
  ApplyGlobalPreferences(stored, &selfTest, &disabled);
  EXPECT_STREQ(presetsFolder, "kept") << "an empty folder leaves the folder as it is";
  EXPECT_EQ(PrefShowAnimation, !animation);
  EXPECT_EQ(PrefDefaultBlendScreen, blend) << "what the file did not hold stays";
  EXPECT_EQ(selfTest, 0);
  EXPECT_EQ(disabled, 1);
  stored.presetsFolder = "D:\\Presets";
  // Null switch pointers are accepted, and the folder still applies.
  ApplyGlobalPreferences(stored, nullptr, nullptr);
  EXPECT_STREQ(presetsFolder, "D:\\Presets");

  // Restores the globals saved above so the next test sees them unchanged.
  PrefShowAnimation = animation;
  PrefDefaultBlendScreen = blend;
  PrefUseHostColorPicker = picker;
  std::memcpy(presetsFolder, folder, sizeof folder);
}
