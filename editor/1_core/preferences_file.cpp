/*
 * Reads and writes the preferences file: a 4-byte magic followed by tagged records, each with a
 * 16-bit tag, a 16-bit length and a payload, all little-endian. DecodePreferences fills a
 * StoredPreferences with only the records it can check, and EncodePreferences writes every record
 * back, using defaults for absent values. The dock layout travels as one fixed-size record holding
 * a pre-order tree. WriteLayoutTree produces it from the live tree, ReadLayoutTree checks it into
 * a StoredLayout, and BuildLayoutTree makes live nodes from that. WritePreferencesFile replaces
 * the file through a temporary.
 */
#include "editor/1_core/preferences_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "twsdk/ui/core/file_system.h"
#include "twsdk/ui/core/paths.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

// Marks a node in the tree bytes; panel ids stay within 1 to kStoredPanelCount, so they never
// equal it.
constexpr uint8_t kNodeMark = 0xFF;
// A binary tree over n panels has n - 1 split nodes.
constexpr int kStoredNodeCount = kStoredPanelCount - 1;
constexpr int32_t kInitialCategory = 2;
constexpr DockSize kInitialWindowSize{1010, 730};

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
int32_t ReadI32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The fixed payload of a known tag; 0 for tags the reader does not know.
size_t PayloadSize(uint16_t tag) {
  // These fixed sizes alone decide which records are applied: a tag that gets 0 here is skipped
  // whole, whatever its length.
  switch (tag) {
    case kTagWindowPosition:
    case kTagWindowSize:
      return 8;
    case kTagMaximized:
      return 1;
    case kTagLayoutTree:
      return kLayoutTreeBytes;
    case kTagShowAnimation:
    case kTagDefaultBlendScreen:
    case kTagUseHostColorPicker:
    case kTagBrowserCategory:
    case kTagGpuSelfTest:
    case kTagGpuDisabled:
      return 4;
    case kTagPresetsFolder:
      return kPresetsFolderBytes;
    default:
      if (tag >= kTagPanelSize && tag < kTagPanelSize + kStoredPanelCount) return 8;
      if (tag >= kTagPanelShown && tag < kTagPanelShown + kStoredPanelCount) return 1;
      return 0;
  }
}

// Zero, negative and oversized sides are all refused.
bool UsableSide(int32_t side) { return side > 0 && side <= kLargestStoredSide; }

// The folder as the presets browser can use it: terminated within the
// buffer, not empty of meaning (empty is allowed: "no folder chosen") and
// well-formed UTF-8, since it becomes a UTF-16 path.
std::optional<std::string> PresetsFolderOf(const uint8_t* payload) {
  const auto* text = reinterpret_cast<const char*>(payload);
  const size_t length = strnlen(text, kPresetsFolderBytes);
  // A length equal to the buffer means there is no terminating zero within it.
  if (length == kPresetsFolderBytes) return std::nullopt;
  std::string folder(text, length);
  if (!twsdk::ui::is_well_formed_utf8(folder)) return std::nullopt;
  return folder;
}

void ApplyRecord(uint16_t tag, const uint8_t* p, StoredPreferences* out) {
  switch (tag) {
    case kTagWindowPosition:
      out->windowPosition = DockPoint{ReadI32(p), ReadI32(p + 4)};
      return;
    case kTagWindowSize: {
      const DockSize size{ReadI32(p), ReadI32(p + 4)};
      // A size with either side out of range is dropped, and the field keeps what it had: empty,
      // unless an earlier record set it.
      if (UsableSide(size.width) && UsableSide(size.height)) out->windowSize = size;
      return;
    }
    case kTagMaximized:
      out->maximized = p[0] != 0;
      return;
    case kTagLayoutTree: {
      // Every tree record replaces the tree; one that is no tree of the four
      // panels leaves the default.
      StoredLayout layout;
      if (ReadLayoutTree(p, kLayoutTreeBytes, &layout))
        out->layout = std::move(layout);
      else
        out->layout.reset();
      return;
    }
    case kTagShowAnimation:
      out->showAnimation = ReadI32(p) != 0;
      return;
    case kTagDefaultBlendScreen:
      out->defaultBlendScreen = ReadI32(p) != 0;
      return;
    case kTagUseHostColorPicker:
      out->useHostColorPicker = ReadI32(p) != 0;
      return;
    case kTagBrowserCategory: {
      // The browser shows presets (0), built-in elements (2) or custom
      // objects (3); any other number would leave it showing nothing.
      const int32_t category = ReadI32(p);
      // A stored 1, for example, is refused and becomes kInitialCategory (2).
      out->browserCategory = category == 0 || category == 2 || category == 3 ? category : kInitialCategory;
      return;
    }
    case kTagGpuSelfTest:
      out->gpuSelfTest = ReadI32(p) != 0;
      return;
    case kTagGpuDisabled:
      out->gpuDisabled = ReadI32(p) != 0;
      return;
    case kTagPresetsFolder:
      if (auto folder = PresetsFolderOf(p)) out->presetsFolder = std::move(folder);
      return;
    default:
      break;
  }
  // The panel tags take kStoredPanelCount consecutive values from kTagPanelSize and from
  // kTagPanelShown; the offset from the base picks the panel.
  if (tag >= kTagPanelSize && tag < kTagPanelSize + kStoredPanelCount) {
    const DockSize size{ReadI32(p), ReadI32(p + 4)};
    if (UsableSide(size.width) && UsableSide(size.height)) out->panelSizes[size_t(tag - kTagPanelSize)] = size;
  } else if (tag >= kTagPanelShown && tag < kTagPanelShown + kStoredPanelCount) {
    out->panelShown[size_t(tag - kTagPanelShown)] = p[0] != 0;
  }
}

// Reads one child at `at`: a node (recursively) or a panel id. `used` marks
// the ids met; the node count is bounded by the four panels' three nodes,
// which also bounds the recursion.
bool ReadChild(const uint8_t* bytes, size_t size, size_t* at, StoredLayout* out, std::array<bool, 5>* used,
               StoredLayoutChild* child);

bool ReadNode(const uint8_t* bytes, size_t size, size_t* at, StoredLayout* out, std::array<bool, 5>* used) {
  if (*at >= size || bytes[*at] != kNodeMark) return false;
  // Checking the count before appending caps the nodes at kStoredNodeCount, so a longer chain of
  // node marks fails instead of recursing further.
  if (int(out->nodes.size()) >= kStoredNodeCount) return false;
  ++*at;
  // The node's slot is taken before its children are read, so nodes are numbered in pre-order: the
  // root is 0 and each child node gets the next free index.
  const size_t index = out->nodes.size();
  out->nodes.emplace_back();
  StoredLayoutChild a, b;
  if (!ReadChild(bytes, size, at, out, used, &a) || !ReadChild(bytes, size, at, out, used, &b)) return false;
  if (*at >= size) return false;
  const uint8_t kind = bytes[(*at)++];
  // An unknown split kind falls back to kSplitALeftOfB rather than failing the tree.
  out->nodes[index] = {a, b, IsSplitKind(kind) ? kind : uint8_t(kSplitALeftOfB)};
  return true;
}

bool ReadChild(const uint8_t* bytes, size_t size, size_t* at, StoredLayout* out, std::array<bool, 5>* used,
               StoredLayoutChild* child) {
  if (*at >= size) return false;
  if (bytes[*at] == kNodeMark) {
    *child = {true, uint8_t(out->nodes.size())};
    return ReadNode(bytes, size, at, out, used);
  }
  const uint8_t id = bytes[(*at)++];
  // An id of 0, an id past the panels, or one already met fails the whole tree, so each panel
  // appears at most once.
  if (id < 1 || id > kStoredPanelCount || (*used)[id]) return false;
  (*used)[id] = true;
  *child = {false, id};
  return true;
}

void PutU16(std::vector<uint8_t>* out, uint16_t v) {
  out->push_back(uint8_t(v));
  out->push_back(uint8_t(v >> 8));
}
void PutI32(std::vector<uint8_t>* out, int32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(uint8_t(uint32_t(v) >> shift));
}
void PutRecord(std::vector<uint8_t>* out, uint16_t tag, const uint8_t* payload, uint16_t length) {
  PutU16(out, tag);
  PutU16(out, length);
  out->insert(out->end(), payload, payload + length);
}
void PutI32Record(std::vector<uint8_t>* out, uint16_t tag, int32_t v) {
  PutU16(out, tag);
  PutU16(out, 4);
  PutI32(out, v);
}
void PutPairRecord(std::vector<uint8_t>* out, uint16_t tag, int32_t first, int32_t second) {
  PutU16(out, tag);
  PutU16(out, 8);
  PutI32(out, first);
  PutI32(out, second);
}
void PutByteRecord(std::vector<uint8_t>* out, uint16_t tag, bool v) {
  const uint8_t byte = v ? 1 : 0;
  PutRecord(out, tag, &byte, 1);
}

std::string g_preferencesFolder;

}  // namespace

bool DecodePreferences(const uint8_t* bytes, size_t size, bool globalsOnly, StoredPreferences* out) {
  *out = StoredPreferences{};
  size = std::min(size, kPreferencesReadLimit);
  // The read limit is applied first, so bytes past kPreferencesReadLimit are ignored. A short file
  // or a wrong magic returns false with `out` reset.
  if (size < 4 || uint32_t(ReadI32(bytes)) != kPreferencesMagic) return false;
  size_t at = 4;
  // Every record moves on by at least its 4-byte header, so this ends.
  while (size - at >= 4) {
    const uint16_t tag = ReadU16(bytes + at);
    const uint16_t length = ReadU16(bytes + at + 2);
    at += 4;
    // kTagEnd stops the loop right after its header; its payload is never read.
    if (tag == kTagEnd) break;
    // A record cut short by the end of the file is not applied, and
    // nothing after it can be found.
    if (size - at < length) break;
    const size_t fixed = PayloadSize(tag);
    // With globalsOnly, only tags above 199 are considered; the other records are skipped by their
    // length.
    const bool looked_at = !globalsOnly || tag > 199;
    // A payload longer than the fixed size is accepted: only its first `fixed` bytes are read, and
    // `at` still moves on by the whole length. A shorter payload is skipped.
    if (looked_at && fixed > 0 && length >= fixed) ApplyRecord(tag, bytes + at, out);
    at += length;
  }
  // True once the magic has matched, even when no record was applied.
  return true;
}

std::vector<uint8_t> EncodePreferences(const StoredPreferences& v, const std::array<uint8_t, kLayoutTreeBytes>& tree) {
  std::vector<uint8_t> out;
  out.reserve(kPreferencesFileBytes);
  PutI32(&out, int32_t(kPreferencesMagic));
  // Absent values are written with the defaults given here, so every record appears in each file
  // written.
  const DockPoint position = v.windowPosition.value_or(DockPoint{});
  const DockSize size = v.windowSize.value_or(kInitialWindowSize);
  PutPairRecord(&out, kTagWindowPosition, position.x, position.y);
  PutPairRecord(&out, kTagWindowSize, size.width, size.height);
  PutByteRecord(&out, kTagMaximized, v.maximized.value_or(false));
  for (int i = 0; i < kStoredPanelCount; ++i) {
    const DockSize panel = v.panelSizes[size_t(i)].value_or(kInitialPanelSizes[i]);
    PutPairRecord(&out, uint16_t(kTagPanelSize + i), panel.width, panel.height);
    PutByteRecord(&out, uint16_t(kTagPanelShown + i), v.panelShown[size_t(i)].value_or(true));
  }
  PutRecord(&out, kTagLayoutTree, tree.data(), uint16_t(tree.size()));
  PutI32Record(&out, kTagShowAnimation, v.showAnimation.value_or(true) ? 1 : 0);
  PutI32Record(&out, kTagDefaultBlendScreen, v.defaultBlendScreen.value_or(false) ? 1 : 0);
  PutI32Record(&out, kTagUseHostColorPicker, v.useHostColorPicker.value_or(false) ? 1 : 0);
  PutI32Record(&out, kTagBrowserCategory, v.browserCategory.value_or(kInitialCategory));
  PutI32Record(&out, kTagGpuSelfTest, v.gpuSelfTest.value_or(true) ? 1 : 0);
  PutI32Record(&out, kTagGpuDisabled, v.gpuDisabled.value_or(false) ? 1 : 0);
  std::array<uint8_t, kPresetsFolderBytes> folder{};
  if (v.presetsFolder)
    std::memcpy(folder.data(), v.presetsFolder->data(), std::min(v.presetsFolder->size(), folder.size() - 1));
  PutRecord(&out, kTagPresetsFolder, folder.data(), uint16_t(folder.size()));
  PutByteRecord(&out, kTagEnd, false);
  return out;
}

bool WriteLayoutTree(const LayoutNode* node, const StoredPanels& panels, uint8_t** cursor, const uint8_t* end) {
  // The cursor is checked before each byte is written, so a tree that does not fit before `end`
  // fails instead of writing past it.
  if (!node || *cursor >= end) return false;
  *(*cursor)++ = kNodeMark;
  for (const LayoutChild* child : {&node->a, &node->b}) {
    if (child->IsNode()) {
      if (!WriteLayoutTree(child->node, panels, cursor, end)) return false;
      continue;
    }
    const auto found = std::find(panels.begin(), panels.end(), child->leaf);
    if (!child->leaf || found == panels.end() || *cursor >= end) return false;
    *(*cursor)++ = uint8_t(found - panels.begin() + 1);
  }
  if (*cursor >= end) return false;
  *(*cursor)++ = uint8_t(IsSplitKind(node->kind) ? node->kind : kSplitALeftOfB);
  return true;
}

std::array<uint8_t, kLayoutTreeBytes> EncodeLayoutTree(const LayoutChild& root, const StoredPanels& panels) {
  std::array<uint8_t, kLayoutTreeBytes> bytes{};
  uint8_t* cursor = bytes.data();
  // A leaf root, or any failed write, gives all zeros. ReadLayoutTree rejects those because the
  // first byte is not kNodeMark, so decoding then leaves no stored layout.
  if (!root.IsNode() || !WriteLayoutTree(root.node, panels, &cursor, bytes.data() + bytes.size())) bytes.fill(0);
  return bytes;
}

bool ReadLayoutTree(const uint8_t* bytes, size_t size, StoredLayout* out) {
  out->nodes.clear();
  std::array<bool, 5> used{};
  size_t at = 0;
  // The tree must parse and must name every panel; index 0 of `used` is never set, hence the check
  // starts at begin() + 1.
  if (!ReadNode(bytes, size, &at, out, &used) || !std::all_of(used.begin() + 1, used.end(), [](bool u) { return u; })) {
    // Clearing on failure means a half-read tree is never left in `out`.
    out->nodes.clear();
    return false;
  }
  return true;
}

void BuildLayoutTree(DockTree* tree, const StoredLayout& layout,
                     const std::array<DockLeaf*, kStoredPanelCount>& panels) {
  tree->Clear();
  if (layout.nodes.empty()) return;
  // Child A's subtree, then child B's, then the node: the panels enter the
  // drop candidates in the order a new window's default tree gives them.
  const auto make = [&](const auto& self, size_t index) -> LayoutNode* {
    const StoredLayoutNode& n = layout.nodes[index];
    const auto child = [&](StoredLayoutChild c) {
      return c.isNode ? LayoutChild{self(self, c.value), nullptr} : LayoutChild{nullptr, panels[size_t(c.value - 1)]};
    };
    const LayoutChild a = child(n.a);
    const LayoutChild b = child(n.b);
    return tree->MakeNode(a, b, n.kind);
  };
  // The root is node 0, as ReadNode numbers it.
  tree->root = {make(make, 0), nullptr};
}

StoredLayout DefaultStoredLayout() {
  StoredLayout layout;
  // Node 0 puts node 1 to the left of node 2; node 1 stacks panel 1 over panel 2, and node 2
  // stacks panel 3 over panel 4. This is the same pre-order numbering ReadNode gives.
  layout.nodes = {{{true, 1}, {true, 2}, kSplitALeftOfB},
                  {{false, 1}, {false, 2}, kSplitAAboveB},
                  {{false, 3}, {false, 4}, kSplitAAboveB}};
  return layout;
}

bool WritePreferencesFile(twsdk::ui::file_system& fs, const std::wstring& path, const std::vector<uint8_t>& bytes) {
  std::wstring temporary;
  std::unique_ptr<twsdk::ui::output_file> out = twsdk::ui::create_temporary_beside(fs, path, temporary);
  if (!out) return false;
  bool ok = out->write(bytes.data(), bytes.size());
  // close() runs even after a failed write, and either failure fails the whole save.
  ok = out->close() && ok;
  // The output file is released before replace moves the temporary over `path`.
  out.reset();
  if (!ok || !fs.replace(temporary, path)) {
    // On any failure the temporary is removed and false is returned.
    fs.remove(temporary);
    return false;
  }
  return true;
}

void SetPreferencesFolder(const std::string& dataFolderUtf8) { g_preferencesFolder = dataFolderUtf8; }

std::wstring PreferencesFilePath() {
  // An empty or malformed folder gives an empty path.
  if (g_preferencesFolder.empty() || !twsdk::ui::is_well_formed_utf8(g_preferencesFolder)) return std::wstring();
  // The folder keeps its backslashes; the name is joined with a slash,
  // which the conversion turns into a backslash.
  return twsdk::ui::utf8_to_wide(g_preferencesFolder + "/LumivanePref.dat");
}

void ApplyGlobalPreferences(const StoredPreferences& stored, uint8_t* gpuSelfTest, uint8_t* gpuDisabled) {
  // Only values present in `stored` change anything; absent ones leave the process-wide settings
  // and the GPU switches as they were.
  if (stored.showAnimation) PrefShowAnimation = *stored.showAnimation;
  if (stored.defaultBlendScreen) PrefDefaultBlendScreen = *stored.defaultBlendScreen;
  if (stored.useHostColorPicker) PrefUseHostColorPicker = *stored.useHostColorPicker;
  if (gpuSelfTest && stored.gpuSelfTest) *gpuSelfTest = *stored.gpuSelfTest ? 1 : 0;
  if (gpuDisabled && stored.gpuDisabled) *gpuDisabled = *stored.gpuDisabled ? 1 : 0;
  // An empty folder keeps the current default. A folder read through PresetsFolderOf is shorter
  // than kPresetsFolderBytes, so it fits together with its zero.
  if (stored.presetsFolder && !stored.presetsFolder->empty())
    std::memcpy(presetsFolder, stored.presetsFolder->c_str(), stored.presetsFolder->size() + 1);
}
