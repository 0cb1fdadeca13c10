// The docking area's tree and its arithmetic, free of any window: every
// inner node splits its rectangle between two children (stacked or side by
// side), every leaf is one panel. Measuring, laying out, sharing a sash
// drag between the two halves, finding where a dragged panel would drop,
// and taking a leaf out of the tree and putting it in elsewhere.
//
// A leaf is reached through DockLeaf, which the editor's panels implement
// over their windows and the tests over plain fields.
#pragma once

#include <cstdint>
#include <vector>

struct DockPoint {
  int32_t x = 0;
  int32_t y = 0;
};
struct DockSize {
  int32_t width = 0;
  int32_t height = 0;
};
struct DockRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};
inline bool operator==(DockSize a, DockSize b) { return a.width == b.width && a.height == b.height; }
inline bool operator==(DockPoint a, DockPoint b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(DockRect a, DockRect b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// How a node shares its rectangle between child A and child B. A drop side
// (0 top, 1 bottom, 2 left, 3 right) is the kind of the node it makes, with
// the dragged panel as child B.
enum SplitKind : int {
  kSplitBAboveA = 0,
  kSplitAAboveB = 1,
  kSplitBLeftOfA = 2,
  kSplitALeftOfB = 3,
};
// Kinds 0 and 1 share heights (a horizontal sash), 2 and 3 widths.
inline bool SplitsHeights(int kind) { return kind == kSplitBAboveA || kind == kSplitAAboveB; }
inline bool IsSplitKind(int kind) { return kind >= kSplitBAboveA && kind <= kSplitALeftOfB; }

// One panel as the layout sees it. The current size is the size the panel
// had at the last layout and would like to keep.
class DockLeaf {
 public:
  virtual ~DockLeaf() = default;
  virtual bool LeafShown() = 0;
  // A hidden panel whose redraw is suspended still counts with its size.
  virtual bool LeafRedrawSuspended() = 0;
  virtual DockSize LeafCurrentSize() = 0;
  virtual void SetLeafCurrentSize(DockSize size) = 0;
  virtual DockSize LeafMinimumSize() = 0;
  // Moves the panel to `origin` (in the area) and sizes it `size`.
  virtual void PlaceLeaf(DockPoint origin, DockSize size) = 0;
};

struct LayoutNode;

// A child of a node (or the root): a node, a leaf, or nothing.
struct LayoutChild {
  LayoutNode* node = nullptr;
  DockLeaf* leaf = nullptr;
  bool IsNode() const { return node != nullptr; }
  bool IsEmpty() const { return node == nullptr && leaf == nullptr; }
};

struct LayoutNode {
  LayoutChild a;
  LayoutChild b;
  int kind = kSplitAAboveB;
  LayoutNode* parent = nullptr;  // none for the root
};

// Where a sash goes after a layout: over the gap between a node's halves.
struct SashPlacement {
  LayoutNode* node = nullptr;
  DockPoint position;
  DockSize size;
};

// Where a dragged panel would drop.
enum class DropTargetKind { kNone, kAreaEdge, kLeaf };
struct DropSpot {
  DropTargetKind kind = DropTargetKind::kNone;
  DockLeaf* leaf = nullptr;  // the target panel (kLeaf)
  int side = 0;              // 0 top, 1 bottom, 2 left, 3 right
  DockRect zone;             // the highlighted strip
};
// A panel that can take a drop, with its rectangle in the area.
struct DropCandidate {
  DockLeaf* leaf = nullptr;
  DockRect rect;
};

// Width of the area's edge zones; panel zones are 75 pixels deep along an
// extent of at least 200 pixels, 25 along a smaller one.
constexpr int32_t kEdgeZone = 20;
constexpr int32_t kWideZone = 75;
constexpr int32_t kNarrowZone = 25;
constexpr int32_t kWideZoneExtent = 200;
// Panels sit 2 pixels inside their rectangles; the sash covers the gap.
constexpr int32_t kPanelInset = 2;
constexpr int32_t kSashThickness = 4;

class DockTree {
 public:
  DockTree() = default;
  ~DockTree() { Clear(); }
  DockTree(const DockTree&) = delete;
  DockTree& operator=(const DockTree&) = delete;

  // Deletes every node; the leaves are not owned. The entered leaves stay.
  void Clear();
  // A new node over two children (each either a node or a leaf); nodes
  // among them get it as parent, leaves are entered in `enteredLeaves`.
  // The caller places the node (as the root or under another node).
  LayoutNode* MakeNode(LayoutChild a, LayoutChild b, int kind);

  // Lays the tree out in an area of `size` at (0, 0): moves and sizes the
  // shown panels and lists the sashes in use, in the order of the layout.
  void LayoutArea(DockSize size, std::vector<SashPlacement>* sashes);

  // Takes the leaf out: its parent node goes and the sibling takes the
  // parent's place (the root's, when the parent was the root). False when
  // the leaf is not in the tree.
  bool RemoveLeaf(DockLeaf* leaf);
  // Drops `dragged` on the spot: out of its place first, then along the
  // area's edge (a new root: old root | dragged) or beside the target panel
  // (the target's place, found after the removal, takes a new node: target
  // | dragged). False, changing nothing, for no spot, a target that is the
  // dragged panel or not in the tree, or a dragged panel not in the tree.
  bool Drop(DockLeaf* dragged, const DropSpot& spot);

  // The field (a node's child or the root) that holds the leaf; null when
  // it is not in the tree.
  LayoutChild* SlotOf(DockLeaf* leaf);
  // Every leaf in the tree, A before B.
  std::vector<DockLeaf*> Leaves();

  LayoutChild root;
  // Leaves that have been made part of a node, in that order; a leaf is
  // never taken off (the candidates for dropping).
  std::vector<DockLeaf*> enteredLeaves;
};

// The layout steps, exposed for the sash drag and the tests.
bool AnyShown(LayoutChild child);
// Hidden panels whose redraw is not suspended measure (0, 0).
DockSize Measure(LayoutChild child, bool useCurrent);
void LayoutSubtree(LayoutNode* node, DockSize size, DockPoint origin, std::vector<SashPlacement>* sashes);
// Gives the child (and, inside a node, child A first) the size, as far as
// the minimums allow; inside a node child B keeps its current extent.
void ApplySize(LayoutChild child, DockSize size);

// How far a sash of the node may move along its axis (negative: up or
// left), so that neither half goes below its minimum.
struct SashRange {
  int32_t low = 0;
  int32_t high = 0;
};
SashRange SashLimits(const LayoutNode* node);
// The sash preview's offset for a cursor `offset` from the grab point.
int32_t ClampSashOffset(const LayoutNode* node, int32_t offset);
// A released sash drag moved by `delta`: the two halves' sizes change by
// the raw movement, held at their minimums by ApplySize.
void ReleaseSash(LayoutNode* node, DockPoint delta);

// The drop spot under `cursor` in an area of `area`: an edge zone first,
// else the zones of the candidates in order (later matches win).
DropSpot FindDropSpot(DockPoint cursor, DockSize area, const std::vector<DropCandidate>& candidates);
