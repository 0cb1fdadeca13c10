// The preferences file "LumivanePref.dat" in the data folder, free of any
// window: its bytes decoded into a checked record, a record encoded into
// its bytes, the docking tree's encoding, and writing the file so that a
// failure never costs the old one.
//
// The file is outside input: decoding checks every value and touches
// nothing; the editor window (or global set-up) applies what came through.
//
// Layout: uint32 magic 0xF83DA24B, then records of uint16 tag, uint16
// payload length and the payload; tag 0 ends. Each known tag has a fixed
// payload, read from the start of the record's payload; the stored length
// only finds the next record. The writer always writes the same 724 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/1_core/dock_layout.h"
#include "editor/1_core/editor_settings.h"

namespace twsdk::ui {
class file_system;
}

constexpr uint32_t kPreferencesMagic = 0xF83DA24Bu;
constexpr size_t kPreferencesFileBytes = 724;
constexpr size_t kLayoutTreeBytes = 50;
constexpr int kStoredPanelCount = 4;
// Anything beyond this many bytes of a file is not looked at: the writer's
// file is 724 bytes, and a foreign file is no reason to read without end.
constexpr size_t kPreferencesReadLimit = 1 << 20;
// The largest window or panel side a record may give (far beyond any
// screen, and clear of the int32 arithmetic of frames).
constexpr int32_t kLargestStoredSide = 32000;

enum PreferencesTag : uint16_t {
  kTagEnd = 0,
  kTagWindowPosition = 20,
  kTagWindowSize = 21,
  kTagMaximized = 22,
  kTagPanelSize = 50,  // + panel index 0-3 (Preview, Stack, Editor, Browser)
  kTagLayoutTree = 60,
  kTagPanelShown = 61,  // + panel index
  kTagShowAnimation = 100,
  kTagDefaultBlendScreen = 101,
  kTagUseHostColorPicker = 102,
  kTagBrowserCategory = 103,
  kTagGpuSelfTest = 200,
  kTagGpuDisabled = 201,
  kTagPresetsFolder = 300,
};

// One side of a stored docking node: a node (index into StoredLayout::nodes)
// or a panel (id 1 Preview, 2 Stack, 3 Editor, 4 Browser).
struct StoredLayoutChild {
  bool isNode = false;
  uint8_t value = 0;
};
struct StoredLayoutNode {
  StoredLayoutChild a;
  StoredLayoutChild b;
  uint8_t kind = kSplitALeftOfB;
};
// A docking tree as read: nodes in pre-order, the root first; every panel
// id appears exactly once, so there are always three nodes.
struct StoredLayout {
  std::vector<StoredLayoutNode> nodes;
};

// What a file held, each value checked; a value the file did not hold (or
// held in a form that cannot be used) is absent, and what it stands for
// keeps its value.
struct StoredPreferences {
  std::optional<DockPoint> windowPosition;  // stored units (screen pixels)
  std::optional<DockSize> windowSize;       // 1..kLargestStoredSide each
  std::optional<bool> maximized;
  std::array<std::optional<DockSize>, kStoredPanelCount> panelSizes;  // positive, at most kLargestStoredSide
  std::array<std::optional<bool>, kStoredPanelCount> panelShown;
  std::optional<StoredLayout> layout;
  std::optional<bool> showAnimation;
  std::optional<bool> defaultBlendScreen;
  std::optional<bool> useHostColorPicker;
  std::optional<int32_t> browserCategory;  // 0, 2 or 3
  std::optional<bool> gpuSelfTest;
  std::optional<bool> gpuDisabled;
  std::optional<std::string> presetsFolder;  // well-formed UTF-8, shorter than kPresetsFolderBytes
};

// Decodes a file's bytes. False (and nothing decoded) unless they start with
// the magic number. Records are read in order until an end record or until
// the bytes run out in the middle of a record (that record and anything
// after it are dropped); a record shorter than its tag's payload is skipped;
// later records of a tag replace earlier ones. With `globalsOnly` only the
// records above tag 199 are looked at.
bool DecodePreferences(const uint8_t* bytes, size_t size, bool globalsOnly, StoredPreferences* out);

// The file's 724 bytes for `values` and the docking tree's bytes (see
// EncodeLayoutTree; `values.layout` is not looked at). An absent value is
// written as the program's initial one (browser category 2, GPU self-test
// on, 1010 x 730 ...). The presets folder is followed by zeros.
std::vector<uint8_t> EncodePreferences(const StoredPreferences& values,
                                       const std::array<uint8_t, kLayoutTreeBytes>& tree);

// The docking tree's bytes: a node is 0xFF, child A, child B, its kind (0 to
// 3, anything else as 3); a leaf is its panel's id. `panels` gives each
// panel's id as its index + 1. Writes at `cursor` (never at or past `end`)
// and advances it; false when the tree does not fit or holds a leaf that is
// none of `panels` (what was written then is no tree).
using StoredPanels = std::array<const DockLeaf*, kStoredPanelCount>;
bool WriteLayoutTree(const LayoutNode* node, const StoredPanels& panels, uint8_t** cursor, const uint8_t* end);
// The tag-60 payload for a root: the tree at its start, zeros after it. A
// root that is not a node (or a tree that cannot be written) gives zeros,
// which read back as no tree.
std::array<uint8_t, kLayoutTreeBytes> EncodeLayoutTree(const LayoutChild& root, const StoredPanels& panels);
// Decodes a tree from the start of `bytes`; false unless it is a node
// whose leaves are the four panel ids, each exactly once.
bool ReadLayoutTree(const uint8_t* bytes, size_t size, StoredLayout* out);
// Builds a stored tree in `tree` over `panels` (panel id i + 1 is
// panels[i]) and makes it the root; the old nodes go.
void BuildLayoutTree(DockTree* tree, const StoredLayout& layout, const std::array<DockLeaf*, kStoredPanelCount>& panels);

// The panels' current sizes in a new editor window, Preview to Browser.
constexpr DockSize kInitialPanelSizes[kStoredPanelCount] = {{100, 350}, {450, 300}, {420, 300}, {420, 300}};
// The docking tree of a new editor window: Preview above Stack on the left,
// Editor above Browser on the right.
StoredLayout DefaultStoredLayout();

// Writes `bytes` to `path` through a temporary file beside it that replaces
// the file only once complete: a write that fails part-way leaves the old
// file as it was. False on any failure.
bool WritePreferencesFile(twsdk::ui::file_system& fs, const std::wstring& path, const std::vector<uint8_t>& bytes);

// Where the file lives: "<data folder>/LumivanePref.dat" as a UTF-16 path;
// empty while no data folder is known (the editor built on its own), and
// then the preferences are neither read nor written.
void SetPreferencesFolder(const std::string& dataFolderUtf8);
std::wstring PreferencesFilePath();

// The records that do not belong to a window: the three editor preferences
// and the presets folder (an empty one leaves the folder as it is), and the
// renderer's two GPU switches when `gpuSelfTest`/`gpuDisabled` are given.
void ApplyGlobalPreferences(const StoredPreferences& stored, uint8_t* gpuSelfTest, uint8_t* gpuDisabled);
