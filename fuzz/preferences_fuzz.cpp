// fuzz_preferences: the preferences file's reader on arbitrary bytes, in
// both modes. Whatever it accepts must be usable as it stands: a docking
// tree of the four panels each once, sides in range, a terminated folder;
// and writing what was read, then reading that, gives the same values.
#include <cstdint>
#include <cstdlib>

#include "editor/1_core/preferences_file.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

// Aborts unless everything the reader accepted is usable as it stands.
void CheckUsable(const StoredPreferences& s) {
  if (s.layout) {
    if (s.layout->nodes.size() != 3) std::abort();
    // Indexed by panel id, so index 0 stays unused.
    int seen[5] = {};
    for (const StoredLayoutNode& node : s.layout->nodes) {
      if (!IsSplitKind(node.kind)) std::abort();
      for (const StoredLayoutChild& child : {node.a, node.b}) {
        // A child is either a node index below 3 or a panel id from 1 to 4. Three nodes have six
        // children, so with each panel seen once, exactly two children point at nodes.
        if (child.isNode ? child.value >= 3 : child.value < 1 || child.value > 4) std::abort();
        if (!child.isNode) ++seen[child.value];
      }
    }
    for (int id = 1; id <= 4; ++id)
      if (seen[id] != 1) std::abort();
  }
  // A side must be at least 1 and at most kLargestStoredSide.
  const auto side = [](int32_t v) { return v > 0 && v <= kLargestStoredSide; };
  if (s.windowSize && !(side(s.windowSize->width) && side(s.windowSize->height))) std::abort();
  for (const auto& size : s.panelSizes)
    if (size && !(side(size->width) && side(size->height))) std::abort();
  // The only accepted categories are 0, 2 and 3.
  if (s.browserCategory && *s.browserCategory != 0 && *s.browserCategory != 2 && *s.browserCategory != 3)
    std::abort();
  // The folder must be shorter than kPresetsFolderBytes, which leaves room for its terminator, and
  // must be well-formed UTF-8.
  if (s.presetsFolder &&
      (s.presetsFolder->size() >= kPresetsFolderBytes || !twsdk::ui::is_well_formed_utf8(*s.presetsFolder)))
    std::abort();
}

// The tree's bytes, written through a tree built from the stored one.
std::array<uint8_t, kLayoutTreeBytes> TreeBytes(const std::optional<StoredLayout>& layout) {
  // With no layout, the tree's bytes are a value-initialised array.
  if (!layout) return {};
  // Stub leaves report a shown, 1 by 1 panel and ignore every size or placement they are given,
  // which is enough to build and encode a tree without real panels.
  struct Leaf : DockLeaf {
    bool LeafShown() override { return true; }
    bool LeafRedrawSuspended() override { return false; }
    DockSize LeafCurrentSize() override { return {1, 1}; }
    void SetLeafCurrentSize(DockSize) override {}
    DockSize LeafMinimumSize() override { return {1, 1}; }
    void PlaceLeaf(DockPoint, DockSize) override {}
  } leaves[4];
  DockTree built;
  // The same four leaves go to both calls in the same order, so encoding finds each leaf it was
  // built with.
  BuildLayoutTree(&built, *layout, {&leaves[0], &leaves[1], &leaves[2], &leaves[3]});
  return EncodeLayoutTree(built.root, {&leaves[0], &leaves[1], &leaves[2], &leaves[3]});
}

// A value read comes back from the written file unchanged.
template <class T>
void SameWhenRead(const std::optional<T>& read, const std::optional<T>& again) {
  // Only a value that was read is checked; a value that is absent may come back present.
  if (read && !(again && *again == *read)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input is read in both modes.
  for (bool globalsOnly : {false, true}) {
    StoredPreferences read;
    // Rejected input is not a failure; only accepted input has to hold up.
    if (!DecodePreferences(data, size, globalsOnly, &read)) continue;
    CheckUsable(read);

    const std::array<uint8_t, kLayoutTreeBytes> tree = TreeBytes(read.layout);
    const std::vector<uint8_t> written = EncodePreferences(read, tree);
    // A written file always has the fixed size.
    if (written.size() != kPreferencesFileBytes) std::abort();
    StoredPreferences again;
    if (!DecodePreferences(written.data(), written.size(), globalsOnly, &again)) std::abort();
    SameWhenRead(read.windowPosition, again.windowPosition);
    SameWhenRead(read.windowSize, again.windowSize);
    SameWhenRead(read.maximized, again.maximized);
    for (size_t i = 0; i < read.panelSizes.size(); ++i) {
      SameWhenRead(read.panelSizes[i], again.panelSizes[i]);
      SameWhenRead(read.panelShown[i], again.panelShown[i]);
    }
    SameWhenRead(read.showAnimation, again.showAnimation);
    SameWhenRead(read.defaultBlendScreen, again.defaultBlendScreen);
    SameWhenRead(read.useHostColorPicker, again.useHostColorPicker);
    SameWhenRead(read.browserCategory, again.browserCategory);
    SameWhenRead(read.gpuSelfTest, again.gpuSelfTest);
    SameWhenRead(read.gpuDisabled, again.gpuDisabled);
    SameWhenRead(read.presetsFolder, again.presetsFolder);
    // Layouts are compared through their encoded tree bytes.
    if (read.layout && (!again.layout || TreeBytes(again.layout) != tree)) std::abort();
  }
  return 0;
}
